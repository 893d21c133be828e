#include "persistence/Serialization.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/FileFaults.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/SetAside.h"
#include "engine/core/TemporaryFiles.h"
#include "engine/serialization/GraphAudit.h"
#include "engine/serialization/ObjectCodec.h"
#include "persistence/SavePresets.h"
#include "persistence/SavedClasses.h"
#include "persistence/SavedRanges.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <fmt/format.h>

#include <map>
#include <set>
#include <system_error>

using RuVoxel::Chunk;

namespace {

constexpr std::string_view kSavesFolder = "voxelGameSaves";
constexpr std::string_view kCreatureFile = "creature.bin";
constexpr std::string_view kBadSuffix = ".bad";
constexpr std::string_view kUnreadableSuffix = ".unreadable";
constexpr std::size_t kMaxNameBytes = 200;
// Far above any real save (a chunk full of changed blocks is about 1 MB); a larger file is not
// one of ours, and reading it would only fill the memory.
constexpr std::size_t kMaxSaveFileBytes = std::size_t{64} << 20;

bool Unsafe(unsigned char c) {
    return c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':';
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

// FNV-1a: short, stable across runs and machines, and enough to tell names apart.
std::uint32_t NameHash(std::string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

// A plain folder name for the world: separators and control characters become "_", a name of
// only dots (or none) gets a leading "_", and overlong names are cut at a character boundary.
// Whenever that changes the name, a hash of the original is appended, so that names which
// differ only in what was changed ("kids/world", "kids:world") keep folders of their own.
std::string SafeFolderName(std::string_view name) {
    std::size_t length = std::min(name.size(), kMaxNameBytes);
    while (length > 0 && length < name.size() && IsContinuationByte(name[length]))
        --length;
    std::string safe;
    for (char c : name.substr(0, length))
        safe += Unsafe(static_cast<unsigned char>(c)) ? '_' : c;
    if (safe.find_first_not_of('.') == std::string::npos)
        safe = std::string("_") + safe;
    if (safe != name)
        safe += fmt::format("-{:08x}", NameHash(name));
    return safe;
}

// Objects of a game class this program does not know become null, so that the rest of the
// record still reads; returns the names of those classes.
std::set<std::string> DropUnknownClasses(engine::nrbf::Graph& graph) {
    using engine::nrbf::Object;
    const auto& registry = SavedClasses::Registry();
    // Per class, not per object: a file may hold a million objects of a few classes.
    std::vector<bool> unknownClass(graph.classes.size(), false);
    std::set<std::string> names;
    for (std::size_t c = 0; c < graph.classes.size(); ++c) {
        const auto& info = graph.classes[c];
        unknownClass[c] = info.library != engine::nrbf::kNoLibrary && !registry.Find(info.name);
        if (unknownClass[c])
            names.insert(info.name);
    }
    if (names.empty())
        return names;
    std::vector<bool> unknown(graph.objects.size(), false);
    for (std::size_t i = 0; i < graph.objects.size(); ++i)
        unknown[i] =
            graph.objects[i].kind == Object::Kind::Class && unknownClass[graph.objects[i].info];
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
    std::string error;
    static std::set<std::filesystem::path> failing; // said once, until it can be made
    if (!engine::files::MakeFolders(path, error)) {
        if (failing.insert(path).second)
            engine::log::Error("saves",
                               "cannot create the world folder {} ({}); nothing of this "
                               "world can be saved until it can",
                               path.string(), error);
    } else if (failing.erase(path) > 0) {
        engine::log::Info("saves", "the world folder {} could be created after all", path.string());
    }
    return path;
}

std::string Serialization::FileName(const WorldPos& pos) {
    return fmt::format("{},{},{}.bin", pos.x, pos.y, pos.z);
}

std::vector<std::uint8_t> Serialization::Encode(const Save& save) {
    return engine::nrbf::WriteObject(SavedClasses::Registry(), save);
}

namespace {

// The record graph's storage, kept from one read to the next: streaming reads one chunk file
// after another, and claiming and giving back the same half megabyte each time cost a tenth of
// a read. A graph that grew far past a chunk's is not kept.
struct GraphRoom {
    engine::nrbf::Graph graph;
    SavedRanges::RangeCheck ranges;

    static GraphRoom& Here() {
        thread_local GraphRoom room;
        return room;
    }
    void Keep(engine::nrbf::Graph used) {
        constexpr std::size_t kMaxValues = std::size_t{1} << 17;
        if (used.values.capacity() <= kMaxValues)
            graph = std::move(used);
    }
};

} // namespace

std::optional<Save> Serialization::Decode(std::span<const std::uint8_t> bytes,
                                          std::string_view what, std::string* error,
                                          ReadNotes* notes) {
    GraphRoom& room = GraphRoom::Here();
    SavedRanges::RangeCheck& ranges = room.ranges;
    engine::nrbf::ReadResult read =
        engine::nrbf::ReadGraph(bytes, {}, std::move(room.graph), &ranges);
    if (!read.graph) {
        ranges.Forget();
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
    SavedRanges::Report clamped = ranges.Finish(*read.graph);
    found.clamped = clamped.total;
    auto loaded = engine::nrbf::DecodeGraph<Save>(SavedClasses::Registry(), *read.graph);
    room.Keep(std::move(*read.graph));
    if (!loaded.object) {
        if (error)
            *error = loaded.error.Describe();
        return std::nullopt;
    }
    if (!found.dropped.empty())
        engine::log::Warning("saves", "{}: left out {}", what, fmt::join(found.dropped, "; "));
    if (!clamped.empty())
        engine::log::Warning("saves", "{}: {} stored numbers out of range ({})", what,
                             clamped.total, clamped.Describe());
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

std::optional<Save> Serialization::ReadFile(const std::filesystem::path& path, bool& present) {
    engine::FileContents contents = engine::ReadRegularFile(path, kMaxSaveFileBytes);
    present = contents.status != engine::FileContents::Status::Missing;
    if (contents.status == engine::FileContents::Status::Unreadable) {
        // Moving it now could fail as the read did; it moves aside when something is to be
        // written in its place, and until then it is never overwritten.
        engine::KeepUntilSetAside(path, kUnreadableSuffix);
        engine::log::Warning("saves",
                             "{} cannot be read ({}); the game goes on without it and leaves it "
                             "where it is, until something is to be written in its place: then "
                             "it is moved aside as {}{}",
                             path.string(), contents.problem, path.filename().string(),
                             kUnreadableSuffix);
        return std::nullopt;
    }
    if (!contents.read())
        return std::nullopt;
    std::string error;
    ReadNotes notes;
    if (auto save = Decode(contents.bytes, path.string(), &error, &notes)) {
        if (notes.Lossy())
            KeepBeforeOverwrite(path);
        return save;
    }
    std::string problem;
    std::filesystem::path aside = engine::SetFileAside(path, kBadSuffix, &problem);
    if (aside.empty()) {
        engine::KeepUntilSetAside(path, kBadSuffix);
        engine::log::Warning("saves",
                             "{} is damaged ({}); it cannot be kept aside ({}), so it stays "
                             "where it is and is not overwritten; the game goes on without it",
                             path.string(), error, problem);
        return std::nullopt;
    }
    engine::log::Warning("saves",
                         "{} is damaged ({}); kept aside as {}, the game goes on without it",
                         path.string(), error, aside.string());
    return std::nullopt;
}

void Serialization::KeepBeforeOverwrite(const std::filesystem::path& path) {
    if (engine::IsKeptUntilSetAside(path))
        return;
    engine::KeepUntilSetAside(path, kBadSuffix);
    engine::log::Info("saves", "{} will be kept as {}{} before it is next saved", path.string(),
                      path.filename().string(), kBadSuffix);
}

namespace {

// Presets read ahead, each taken by the next read of it while its bytes are still the ones
// registered; later reads decode afresh, so no two readers share a block.
struct ReadAhead {
    std::shared_ptr<SavePresets::Bytes> bytes;
    Save save;
};
std::map<std::string, ReadAhead, std::less<>>& PresetsReadAhead() {
    static std::map<std::string, ReadAhead, std::less<>> saves;
    return saves;
}

} // namespace

bool Serialization::ReadPresetAhead(const std::string& path) {
    auto bytes = engine::Resources::Load<SavePresets::Bytes>(path);
    if (!bytes)
        return false;
    auto& ahead = PresetsReadAhead();
    if (auto found = ahead.find(path); found != ahead.end() && found->second.bytes == bytes)
        return true;
    std::optional<Save> save = ReadPreset(path);
    if (!save)
        return false;
    ahead.insert_or_assign(path, ReadAhead{std::move(bytes), std::move(*save)});
    return true;
}

std::optional<Save> Serialization::ReadPreset(const std::string& path) {
    auto bytes = engine::Resources::Load<SavePresets::Bytes>(path);
    if (auto ahead = PresetsReadAhead().extract(path); ahead && bytes == ahead.mapped().bytes)
        return std::move(ahead.mapped().save);
    if (!bytes)
        return std::nullopt;
    std::string error;
    auto save = Decode(*bytes, path, &error);
    if (!save)
        engine::log::Warning("saves", "preset {} is damaged ({}); not used", path, error);
    return save;
}

bool Serialization::WriteFile(const std::filesystem::path& path, const Save& save) {
    std::vector<std::uint8_t> bytes = Encode(save);
    std::string error;
    const bool written = engine::WriteFileAtomically(path, std::as_bytes(std::span(bytes)),
                                                     {engine::Paths::DataFolder(), &error});
    NoteWrite(path, written, error);
    return written;
}

// One warning when a file first fails to save, one line when it saves again; the files still
// failing are what a quit reports as unsaved.
void Serialization::NoteWrite(const std::filesystem::path& path, bool written,
                              const std::string& error) {
    auto& failing = FailingFiles();
    if (written) {
        if (failing.erase(path) > 0)
            engine::log::Info("saves", "{} is saved again", path.string());
        return;
    }
    if (failing.emplace(path, error).second)
        engine::log::Warning("saves", "not saved: {}", error);
}

std::map<std::filesystem::path, std::string>& Serialization::FailingFiles() {
    static std::map<std::filesystem::path, std::string> failing;
    return failing;
}

std::vector<std::filesystem::path> Serialization::UnsavedFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& [path, error] : FailingFiles())
        files.push_back(path);
    return files;
}

void Serialization::ForgetUnsavedFiles() {
    FailingFiles().clear();
}

bool Serialization::SaveChunk(const Chunk& chunk) {
    Save save(chunk);
    if (save.blocks.empty())
        return true;
    return WriteFile(ChunkFile(chunk), save);
}

bool Serialization::Load(Chunk& chunk) {
    std::filesystem::path path = ChunkFile(chunk);
    bool present = false;
    std::optional<Save> save = ReadFile(path, present);
    const bool fromFile = save.has_value();
    // A file that is there but cannot be used is not missing: the chunk stays as generated
    // rather than taking the preset's blocks.
    if (!present)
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

bool Serialization::SaveCreatures(const CreatureList& creatures, const World& world) {
    if (creatures.empty())
        return true;
    Save save;
    save.SaveCreatures(creatures);
    return WriteFile(CreatureFile(world), save);
}

std::filesystem::path Serialization::CreatureFile(const World& world) {
    return SaveLocation(world.worldName) / kCreatureFile;
}

std::optional<Serialization::CreatureList> Serialization::LoadCreatures(const World& world,
                                                                        bool* fromPreset) {
    std::filesystem::path path = CreatureFile(world);
    bool present = false;
    std::optional<Save> save = ReadFile(path, present);
    if (fromPreset)
        *fromPreset = !save;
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
        return SaveChunk(chunk);
    };
}

int Serialization::RemoveStaleTemporaries() {
    int removed = 0;
    std::error_code error;
    const std::filesystem::path saves = engine::Paths::DataFolder() / kSavesFolder;
    for (std::filesystem::directory_iterator it(saves, error), end; !error && it != end;
         it.increment(error))
        if (it->is_directory(error) && !it->is_symlink(error))
            removed += engine::RemoveStaleTemporaries(it->path());
    removed += engine::RemoveStaleTemporaries(engine::Paths::PreferenceFile().parent_path());
    return removed;
}
