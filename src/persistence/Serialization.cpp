#include "persistence/Serialization.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/SetAside.h"
#include "engine/serialization/GraphAudit.h"
#include "engine/serialization/ObjectCodec.h"
#include "persistence/SavePresets.h"
#include "persistence/SavedClasses.h"
#include "persistence/SavedRanges.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

using RuVoxel::Chunk;

namespace {

constexpr std::string_view kSavesFolder = "voxelGameSaves";
constexpr std::string_view kCreatureFile = "creature.bin";
constexpr std::string_view kBadSuffix = ".bad";
constexpr std::size_t kMaxNameBytes = 200;

bool Unsafe(unsigned char c) {
    return c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':';
}

// A plain folder name for the world: separators and control characters become "_", a name of
// only dots (or none) gets a leading "_", and overlong names are cut.
std::string SafeFolderName(std::string_view name) {
    std::string safe;
    for (char c : name.substr(0, kMaxNameBytes))
        safe += Unsafe(static_cast<unsigned char>(c)) ? '_' : c;
    if (safe.find_first_not_of('.') == std::string::npos)
        safe = std::string("_") + safe;
    return safe;
}

std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    if (file.bad())
        return std::nullopt;
    return bytes;
}

// Objects of a game class this program does not know become null, so that the rest of the
// record still reads; returns the names of those classes.
std::set<std::string> DropUnknownClasses(engine::nrbf::Graph& graph) {
    using engine::nrbf::Object;
    const auto& registry = SavedClasses::Registry();
    std::vector<bool> unknown(graph.objects.size(), false);
    std::set<std::string> names;
    for (std::size_t i = 0; i < graph.objects.size(); ++i) {
        const Object& object = graph.objects[i];
        if (object.kind != Object::Kind::Class)
            continue;
        const auto& info = graph.ClassOf(object);
        if (info.library != engine::nrbf::kNoLibrary && !registry.Find(info.name)) {
            unknown[i] = true;
            names.insert(info.name);
        }
    }
    if (names.empty())
        return names;
    for (auto& value : graph.values)
        if (value.IsObject() && unknown[value.ObjectIndex()])
            value = engine::nrbf::Value::Null();
    return names;
}

bool InChunk(const WorldPos& key) {
    return Chunk::InRangeX(key.x) && Chunk::InRangeY(key.y) && Chunk::InRangeZ(key.z);
}

} // namespace

std::filesystem::path Serialization::SaveLocation(std::string_view worldName) {
    std::string folder = SafeFolderName(worldName);
    static std::set<std::string, std::less<>> warned; // once per name, not at every save
    if (folder != worldName && warned.insert(std::string(worldName)).second)
        engine::log::Warning("saves",
                             "world name \"{}\" is not a plain folder name; saving as \"{}\"",
                             worldName, folder);
    std::filesystem::path path = engine::Paths::DataFolder() / kSavesFolder / folder / "";
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error)
        engine::log::Error("saves", "cannot create {}: {}", path.string(), error.message());
    return path;
}

std::string Serialization::FileName(const WorldPos& pos) {
    return fmt::format("{},{},{}.bin", pos.x, pos.y, pos.z);
}

std::vector<std::uint8_t> Serialization::Encode(const Save& save) {
    return engine::nrbf::WriteObject(SavedClasses::Registry(), save);
}

std::optional<Save> Serialization::Decode(std::span<const std::uint8_t> bytes,
                                          std::string_view what, std::string* error,
                                          ReadNotes* notes) {
    engine::nrbf::ReadResult read = engine::nrbf::ReadGraph(bytes);
    if (!read.graph) {
        if (error)
            *error = read.error.Describe();
        return std::nullopt;
    }
    ReadNotes found;
    found.dropped = engine::nrbf::FindLeftOvers(*read.graph, SavedClasses::Registry());
    std::set<std::string> unknown = DropUnknownClasses(*read.graph);
    if (!unknown.empty())
        found.dropped.push_back(
            fmt::format("objects of unknown classes: {}", fmt::join(unknown, ", ")));
    SavedRanges::Report clamped = SavedRanges::BringIntoRange(*read.graph);
    found.clamped = clamped.total;
    auto loaded = engine::nrbf::DecodeGraph<Save>(SavedClasses::Registry(), *read.graph);
    if (!loaded.object) {
        if (error)
            *error = loaded.error.Describe();
        return std::nullopt;
    }
    if (!found.dropped.empty())
        engine::log::Warning("saves", "{}: left out {}", what, fmt::join(found.dropped, "; "));
    if (!clamped.empty())
        engine::log::Warning("saves",
                             "{}: {} stored numbers out of range were brought into range ({})",
                             what, clamped.total, clamped.Describe());
    if (notes)
        *notes = std::move(found);
    Save save = std::move(*loaded.object);
    save.CutRings();
    return save;
}

std::filesystem::path Serialization::ChunkFile(const Chunk& chunk) {
    std::string_view name = chunk.world ? std::string_view(chunk.world->worldName) : "world2";
    return SaveLocation(name) / FileName(chunk.worldPos);
}

std::optional<Save> Serialization::ReadFile(const std::filesystem::path& path) {
    std::string error = "cannot be read";
    ReadNotes notes;
    if (auto bytes = ReadBytes(path))
        if (auto save = Decode(*bytes, path.string(), &error, &notes)) {
            if (notes.Lossy())
                KeepBeforeOverwrite(path);
            return save;
        }
    std::filesystem::path aside = engine::SetFileAside(path, kBadSuffix);
    engine::log::Warning("saves",
                         "{} is damaged ({}); kept aside as {}, the game goes on without it",
                         path.string(), error, aside.empty() ? "nothing" : aside.string());
    return std::nullopt;
}

void Serialization::KeepBeforeOverwrite(const std::filesystem::path& path) {
    if (engine::IsKeptUntilSetAside(path))
        return;
    engine::KeepUntilSetAside(path, kBadSuffix);
    engine::log::Info("saves", "{} will be kept as {}{} before it is next saved", path.string(),
                      path.filename().string(), kBadSuffix);
}

std::optional<Save> Serialization::ReadPreset(const std::string& path) {
    auto bytes = engine::Resources::Load<SavePresets::Bytes>(path);
    if (!bytes)
        return std::nullopt;
    std::string error;
    auto save = Decode(*bytes, path, &error);
    if (!save)
        engine::log::Warning("saves", "preset {} is damaged ({}); not used", path, error);
    return save;
}

void Serialization::WriteFile(const std::filesystem::path& path, const Save& save) {
    std::vector<std::uint8_t> bytes = Encode(save);
    engine::WriteFileAtomically(path, std::as_bytes(std::span(bytes)));
}

void Serialization::SaveChunk(const Chunk& chunk) {
    Save save(chunk);
    if (save.blocks.empty())
        return;
    WriteFile(ChunkFile(chunk), save);
}

bool Serialization::Load(Chunk& chunk) {
    std::filesystem::path path = ChunkFile(chunk);
    std::optional<Save> save;
    std::error_code error;
    const bool fromFile = std::filesystem::exists(path, error);
    if (fromFile)
        save = ReadFile(path);
    else
        save = ReadPreset(SavePresets::ChunkPath(chunk.worldPos));
    if (!save)
        return false;
    // Keys outside the chunk can only come from a damaged file; they are left out.
    std::size_t outside = 0;
    for (auto& [key, block] : save->blocks) {
        if (!block)
            continue;
        if (!InChunk(key)) {
            ++outside;
            continue;
        }
        chunk.blocks[static_cast<std::size_t>(Chunk::Index(key.x, key.y, key.z))] = block;
        chunk.maxHeight = std::max(chunk.maxHeight, key.y);
        int& column =
            chunk.BlockHeights[static_cast<std::size_t>(key.x)][static_cast<std::size_t>(key.z)];
        column = std::max(column, key.y);
    }
    if (outside > 0) {
        engine::log::Warning("saves", "{}: left out {} blocks outside the chunk", path.string(),
                             outside);
        if (fromFile)
            KeepBeforeOverwrite(path);
    }
    return true;
}

void Serialization::SaveCreatures(const CreatureList& creatures, const World& world) {
    if (creatures.empty())
        return;
    Save save;
    save.SaveCreatures(creatures);
    WriteFile(SaveLocation(world.worldName) / kCreatureFile, save);
}

std::optional<Serialization::CreatureList> Serialization::LoadCreatures(const World& world) {
    std::filesystem::path path = SaveLocation(world.worldName) / kCreatureFile;
    std::optional<Save> save;
    std::error_code error;
    if (std::filesystem::exists(path, error))
        save = ReadFile(path);
    if (!save)
        save = ReadPreset(std::string(SavePresets::dragonsPath));
    if (!save)
        return std::nullopt;
    CreatureList list;
    for (auto& [key, creature] : save->creatures)
        if (creature)
            list.push_back(std::move(creature));
    return list;
}

void Serialization::ConnectWorld(World& world) {
    SavePresets::RegisterMissing();
    world.loadChunk = [](Chunk& chunk) {
        return Load(chunk);
    };
    world.saveChunk = [](Chunk& chunk) {
        SaveChunk(chunk);
    };
}
