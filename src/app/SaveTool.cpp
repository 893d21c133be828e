#include "SaveTool.h"

#include "engine/core/AtomicFile.h"
#include "persistence/SaveDump.h"
#include "persistence/SavePack.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>

namespace app {
namespace {

constexpr const char* kUsage = "usage: hatchling save dump FILE | hatchling save pack JSON FILE\n";

std::optional<std::string> ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return std::nullopt;
    return text;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "hatchling save: %s\n", message.c_str());
    return 1;
}

int Dump(const std::string& path) {
    auto text = ReadAll(path);
    if (!text)
        return Fail("cannot read " + path);
    std::string error;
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
        return Fail("cannot read " + jsonPath);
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
    if (words.size() == 3 && words[1] == "dump")
        return Dump(words[2]);
    if (words.size() == 4 && words[1] == "pack")
        return Pack(words[2], words[3]);
    std::fputs(kUsage, stderr);
    return 2;
}

} // namespace app
