/*
 * Converts saves in a straight run: read the input whole, convert it in memory, and only then
 * produce output, so a failed read or conversion prints nothing to stdout and writes no file. A
 * failing step returns an empty value, and its reason is printed once. The exit code is 0 on
 * success, 1 when a step fails and 2 for a wrong command line.
 */
#include "SaveTool.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/FileRead.h"
#include "persistence/SaveDump.h"
#include "persistence/SavePack.h"

#include <cstdio>
#include <optional>
#include <span>

namespace app {
namespace {

constexpr const char* kUsage = "usage: hatchling save dump FILE | hatchling save pack JSON FILE\n";

// As large as the game accepts a save file.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

int Fail(const std::string& message) {
    std::fprintf(stderr, "hatchling save: %s\n", message.c_str());
    return 1;
}

// The file's text, or none after printing why it cannot be read.
std::optional<std::string> ReadAll(const std::string& path) {
    engine::FileContents contents = engine::ReadRegularFile(path, kMaxFileBytes);
    if (!contents.read()) {
        Fail("cannot read " + path +
             (contents.problem.empty() ? ": there is no such file" : ": " + contents.problem));
        return std::nullopt;
    }
    return std::string(contents.bytes.begin(), contents.bytes.end());
}

int Dump(const std::string& path) {
    auto text = ReadAll(path);
    // ReadAll has already printed the reason, so only the exit code is left to give.
    if (!text)
        return 1;
    std::string error;
    // The span looks into the characters of `text` without copying them, so `text` has to outlive
    // it.
    auto dump = SaveDump::Dump(
        std::span(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()), error);
    if (!dump)
        return Fail(path + ": " + error);
    std::fputs(SaveDump::Text(*dump).c_str(), stdout);
    return 0;
}

int Pack(const std::string& jsonPath, const std::string& outPath) {
    auto text = ReadAll(jsonPath);
    if (!text)
        return 1;
    std::string error;
    auto json = Json::Parse(*text, error);
    if (!json)
        return Fail(jsonPath + ": " + error);
    auto bytes = SavePack::Pack(*json, error);
    if (!bytes)
        return Fail(jsonPath + ": " + error);
    if (!engine::WriteFileAtomically(outPath, std::as_bytes(std::span(*bytes))))
        return Fail("cannot write " + outPath);
    return 0;
}

} // namespace

int RunSaveTool(const std::vector<std::string>& words) {
    // The counts are exact: a missing or an extra word falls through to the usage text.
    if (words.size() == 3 && words[1] == "dump")
        return Dump(words[2]);
    if (words.size() == 4 && words[1] == "pack")
        return Pack(words[2], words[3]);
    std::fputs(kUsage, stderr);
    return 2;
}

} // namespace app
