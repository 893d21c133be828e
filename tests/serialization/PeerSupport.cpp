/*
 * Runs the peer program through a shell and moves files between it and the tests. WorkFolder and
 * PeerFiles do their work on the first call and keep the path, and PeerFiles builds on WorkFolder
 * and RunPeer.
 */
#include "serialization/PeerSupport.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace peer {

std::string WorkFolder() {
    static const std::string folder = [] {
        std::string root = HH_PEER_WORK;
        std::string path = root + "/" + std::to_string(getpid());
        // Process ids get reused, so a folder left by an earlier run may still hold files.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

std::string RunPeer(const std::string& arguments) {
    // The arguments reach the shell as given, so callers quote their own paths.
    std::string command = std::string("'") + HH_MONO + "' '" + HH_PEER + "' " + arguments;
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return output;
    }
    char buffer[4096];
    std::size_t read = 0;
    // Reads to the end before pclose, so the peer is not cut off while still printing.
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, read);
    }
    int status = pclose(pipe);
    EXPECT_EQ(status, 0) << command;
    return output;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Does not stop the test: a file that cannot be opened gives an empty result.
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

const std::string& PeerFiles() {
    static const std::string folder = [] {
        std::string path = WorkFolder() + "/peer";
        // If the peer fails, the path is kept all the same and the run is not repeated.
        RunPeer("write '" + path + "'");
        return path;
    }();
    return folder;
}

} // namespace peer
