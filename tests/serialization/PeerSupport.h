#pragma once

// Runs the C# peer and reads the files it writes.

#include <cstdint>
#include <string>
#include <vector>

namespace peer {

// A fresh folder for this test process.
std::string WorkFolder();
// Runs "mono peer.exe <arguments>" and returns what it printed; fails the test on error.
std::string RunPeer(const std::string& arguments);
std::vector<std::uint8_t> ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The peer's scenario files, written once per test process.
const std::string& PeerFiles();

} // namespace peer
