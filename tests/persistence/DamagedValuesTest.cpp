// Files that decode but hold numbers out of range, or only part of what was written: the game
// loads what it can, in range, meshes and collides with it, says what it mended or dropped, and
// keeps the original as NAME.bad before it first replaces it.

#include "blocks/BlockFence.h"
#include "blocks/BlockStairs.h"
#include "blocks/CubeBlocks.h"
#include "blocks/StartTileBlocks.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/NrbfReader.h"
#include "persistence/SaveFixture.h"
#include "persistence/SavedRanges.h"
#include "world/BlockAir.h"
#include "world/WorldLimits.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using RuVoxel::Chunk;
using Bytes = std::vector<std::uint8_t>;

constexpr float kInf = std::numeric_limits<float>::infinity();

Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), {});
}

void WriteAll(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Replaces the one occurrence of `from` in `bytes` by `to`, of the same length.
void Patch(Bytes& bytes, std::string_view from, std::string_view to) {
    ASSERT_EQ(from.size(), to.size());
    auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    ASSERT_NE(at, bytes.end()) << from;
    ASSERT_EQ(std::search(at + 1, bytes.end(), from.begin(), from.end()), bytes.end()) << from;
    std::copy(to.begin(), to.end(), at);
}

std::string Le32(std::int32_t value) {
    std::string text(4, '\0');
    std::memcpy(text.data(), &value, 4);
    return text;
}

class DamagedValuesTest : public SaveTest {
protected:
    std::filesystem::path ChunkPath() const { return Folder() / "0,0,0.bin"; }

    // A chunk file with `block` at (2, 5, 2) and a plain wood block at (6, 5, 6).
    Bytes WriteChunk(BlockRef block) {
        Save save;
        save.blocks.emplace_back(WorldPos(2, 5, 2), std::move(block));
        save.blocks.emplace_back(WorldPos(6, 5, 6), MakeRef<BlockWood>());
        Bytes bytes = Serialization::Encode(save);
        WriteAll(ChunkPath(), bytes);
        return bytes;
    }

    // Loads, meshes and collides with the chunk at the origin.
    Chunk& LoadMeshAndCollide() {
        Chunk& chunk = AddChunk(0, 0);
        RunFrames(1); // the chunk starts, with its collider
        chunk.RebuildMeshesNow();
        engine::Physics::SyncTransforms();
        for (float x : {2.0f, 6.0f}) {
            if (auto hit = engine::Physics::Raycast({x, 30.0f, x}, {0.0f, -1.0f, 0.0f}, 40.0f)) {
                EXPECT_TRUE(std::isfinite(hit->point.y));
            }
        }
        auto wood = engine::Physics::Raycast({6.0f, 30.0f, 6.0f}, {0.0f, -1.0f, 0.0f}, 40.0f);
        EXPECT_TRUE(wood && wood->point.y == 5.5f) << "the sound block still collides";
        engine::Physics::SphereCast({2.0f, 30.0f, 2.0f}, 0.4f, {0.0f, -1.0f, 0.0f}, 40.0f);
        return chunk;
    }

    // The next save first keeps the original aside, then writes what was read.
    void ExpectKeptAsideOnSave(Chunk& chunk, const Bytes& original) {
        EXPECT_FALSE(std::filesystem::exists(Folder() / "0,0,0.bin.bad"));
        chunk.GetBlock(6, 5, 6)->changed = true;
        Serialization::SaveChunk(chunk);
        EXPECT_EQ(ReadAll(Folder() / "0,0,0.bin.bad"), original);
        Serialization::ReadNotes notes;
        auto reread = Serialization::Decode(ReadAll(ChunkPath()), "rewritten", nullptr, &notes);
        ASSERT_TRUE(reread);
        EXPECT_FALSE(notes.Lossy());
        // Once kept, later saves just replace the file.
        Serialization::SaveChunk(chunk);
        EXPECT_FALSE(std::filesystem::exists(Folder() / "0,0,0.bin.bad.1"));
    }
};

struct OutOfRange {
    const char* name;
    std::function<BlockRef()> make;
    // Holds when the loaded block at (2, 5, 2) is back in range.
    std::function<bool(Block&)> mended;
};

template <class T, class F>
BlockRef Made(F set) {
    auto block = MakeRef<T>();
    set(*block);
    return block;
}

template <class T>
bool Is(Block& block, std::function<bool(T&)> test) {
    auto* typed = dynamic_cast<T*>(&block);
    return typed && test(*typed);
}

std::vector<OutOfRange> OutOfRangeCases() {
    auto cube = [](float half) {
        return [half] {
            return Made<BlockWood>([half](Block& b) { b.halfVoxSizeX = half; });
        };
    };
    auto plainCube = [](Block& b) {
        return b.halfVoxSizeX == 0.5f && b.halfVoxSizeY == 0.5f;
    };
    return {
        {"halfVoxSizeX of 1e9", cube(1e9f), plainCube},
        {"halfVoxSizeX of 1.7e38, one flipped bit of 0.5", cube(1.7e38f), plainCube},
        {"halfVoxSizeX of infinity", cube(kInf), plainCube},
        {"halfVoxSizeY of minus infinity",
         [] { return Made<BlockWood>([](Block& b) { b.halfVoxSizeY = -kInf; }); },
         [](Block& b) {
             return b.halfVoxSizeY == 0.0f;
         }},
        {"stair thirdVoxSize of NaN",
         [] { return Made<BlockStairs>([](BlockStairs& b) { b.thirdVoxSize = NAN; }); },
         [](Block& b) {
             return Is<BlockStairs>(b, [](auto& s) { return s.thirdVoxSize == 1.0f / 3.0f; });
         }},
        {"stair yRot of INT_MIN",
         [] { return Made<BlockStairs>([](BlockStairs& b) { b.yRot = INT_MIN; }); },
         [](Block& b) {
             return Is<BlockStairs>(b, [](auto& s) { return s.yRot == -360; });
         }},
        {"huge fence panel",
         [] { return Made<BlockFence>([](BlockFence& b) { b.fencePanelHeight = -3e37f; }); },
         [](Block& b) {
             return Is<BlockFence>(b, [](auto& f) { return f.fencePanelHeight == 0.0f; });
         }},
        {"far fence target",
         [] {
             auto far = MakeRef<BlockFence>();
             far->pos = {900000, 5, 2};
             return Made<BlockFence>([&](BlockFence& b) {
                 b.pos = {2, 5, 2};
                 b.targetFence = far;
             });
         },
         [](Block& b) {
             return Is<BlockFence>(b, [](auto& f) { return !f.targetFence; });
         }},
        {"startY of INT_MIN",
         [] { return Made<BlockBase>([](BlockBase& b) { b.startY = INT_MIN; }); },
         [](Block& b) {
             return Is<BlockBase>(b, [](auto& t) { return t.startY == 0; });
         }},
    };
}

TEST_F(DamagedValuesTest, OutOfRangeNumbersLoadMeshAndCollideInRange) {
    for (const OutOfRange& c : OutOfRangeCases()) {
        SCOPED_TRACE(c.name);
        BlockFence::ClearFences();
        Bytes original = WriteChunk(c.make());
        Chunk& chunk = LoadMeshAndCollide();
        ASSERT_TRUE(chunk.GetBlock(2, 5, 2));
        EXPECT_TRUE(c.mended(*chunk.GetBlock(2, 5, 2)));
        EXPECT_EQ(Count(Log(), "stored numbers out of range"), 1);
        ExpectKeptAsideOnSave(chunk, original);
        world->DestroyChunk(0, 0, 0);
        std::filesystem::remove_all(Folder());
        engine::log::CloseFile();
        std::filesystem::remove(logFile);
        engine::log::OpenFile(logFile);
    }
    BlockFence::ClearFences();
}

// Geometry from values no file check caught (a block built in code) is left out by the mesher
// and the collider rather than trusted.
TEST_F(DamagedValuesTest, TheMesherLeavesOutFacesThatReachFarOrAreNotNumbers) {
    Chunk& chunk = AddChunk(0, 0);
    RunFrames(1);
    for (float half : {1e9f, kInf, NAN, 1.7e38f}) {
        auto wood = MakeRef<BlockWood>();
        wood->halfVoxSizeX = half;
        world->SetBlockFromUser(2, 40, 2, MakeRef<BlockAir>());
        world->SetBlockFromUser(2, 40, 2, wood);
        world->SetBlockFromUser(6, 40, 6, MakeRef<BlockAir>());
        world->SetBlockFromUser(6, 40, 6, MakeRef<BlockWood>());
        chunk.RebuildMeshesNow();
        engine::Physics::SyncTransforms();
        auto hit = engine::Physics::Raycast({6.0f, 60.0f, 6.0f}, {0.0f, -1.0f, 0.0f}, 40.0f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->point.y, 40.5f);
    }
    EXPECT_EQ(Count(Log(), "such faces are left out"), 1);
}

TEST_F(DamagedValuesTest, CreaturesOutOfRangeComeBackInRange) {
    auto dragon = std::make_shared<Dragon>(static_cast<Creature::CreatureType>(9999));
    dragon->worldPos = {INT_MIN, INT_MAX, 3};
    dragon->SetHappiness(NAN);
    Serialization::SaveCreatures({dragon}, *world);
    Bytes original = ReadAll(Folder() / "creature.bin");
    auto loaded = Serialization::LoadCreatures(*world);
    ASSERT_TRUE(loaded && loaded->size() == 1u);
    const Creature& read = *(*loaded)[0];
    // No kind has that number; the creature manager leaves such a record out, and the original
    // keeps it.
    EXPECT_EQ(read.Type, static_cast<Creature::CreatureType>(9999));
    EXPECT_EQ(read.worldPos, WorldPos(-WorldLimits::reach, WorldLimits::highest, 3));
    EXPECT_EQ(read.Happiness(), 0.0f);
    Serialization::SaveCreatures(*loaded, *world);
    EXPECT_EQ(ReadAll(Folder() / "creature.bin.bad"), original);
}

// A chunk file of 30 blocks: wood, and stone every third one.
Bytes ThirtyBlocks() {
    Save save;
    for (int i = 0; i < 30; ++i) {
        BlockRef block = i % 3 == 0 ? MakeRef<Block>() : BlockRef(MakeRef<BlockWood>());
        save.blocks.emplace_back(WorldPos(i % 10, 5 + i / 10, 1), block);
    }
    return Serialization::Encode(save);
}

struct PartlyReadable {
    const char* name;
    std::function<void(Bytes&)> damage;
    std::size_t blocksRead;
    const char* warning;
};

std::vector<PartlyReadable> PartlyReadableCases() {
    return {
        {"a shortened pairs array",
         [](Bytes& b) {
             // BinaryArray, single, rank 1, of 30 pairs.
             Patch(b, std::string("\x00\x01\x00\x00\x00", 5) + Le32(30) + "\x03",
                   std::string("\x00\x01\x00\x00\x00", 5) + Le32(10) + "\x03");
         },
         10, "records that nothing refers to"},
        {"a damaged class name", [](Bytes& b) { Patch(b, "BlockWood", "BlockWoof"); }, 10,
         "objects of unknown classes: BlockWoof"},
        {"a damaged pairs member", [](Bytes& b) { Patch(b, "KeyValuePairs", "KeyValuePairz"); }, 0,
         "a dictionary of 0 entries whose counts say 30"},
        {"a record never referenced",
         [](Bytes& b) {
             ASSERT_EQ(b.back(), 0x0b);
             b.insert(b.end() - 1, {0x06, 0x00, 0x10, 0x00, 0x00, 0x02, 'h', 'i'});
         },
         30, "1 record that nothing refers to"},
    };
}

TEST_F(DamagedValuesTest, APartlyReadableFileIsKeptAsideBeforeItIsReplaced) {
    for (const PartlyReadable& c : PartlyReadableCases()) {
        SCOPED_TRACE(c.name);
        Bytes damaged = ThirtyBlocks();
        c.damage(damaged);
        WriteAll(ChunkPath(), damaged);
        Chunk& chunk = AddChunk(0, 0);
        std::size_t read = 0;
        for (const BlockRef& block : chunk.blocks)
            read += block ? 1 : 0;
        EXPECT_EQ(read, c.blocksRead);
        std::string log = Log();
        EXPECT_NE(log.find("left out"), std::string::npos) << log;
        EXPECT_NE(log.find(c.warning), std::string::npos) << log;
        world->SetBlockFromUser(9, 9, 9, MakeRef<BlockWood>());
        Serialization::SaveChunk(chunk);
        EXPECT_EQ(ReadAll(Folder() / "0,0,0.bin.bad"), damaged);
        world->DestroyChunk(0, 0, 0);
        std::filesystem::remove_all(Folder());
    }
}

// Reads share their checks' storage: one that stops after it has mended numbers leaves no
// report, and nothing mended, to the read after it.
TEST_F(DamagedValuesTest, AReadThatStopsPassesNothingToTheNext) {
    Bytes damaged = WriteChunk(Made<BlockWood>([](Block& b) { b.halfVoxSizeX = 1e9f; }));
    damaged.pop_back(); // the end record
    std::string error;
    EXPECT_FALSE(Serialization::Decode(damaged, "cut", &error));
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;
    const Bytes sound = WriteChunk(MakeRef<BlockWood>());
    Serialization::ReadNotes notes;
    auto save = Serialization::Decode(sound, "sound", &error, &notes);
    ASSERT_TRUE(save);
    EXPECT_EQ(notes.clamped, 0);
    EXPECT_FALSE(notes.Lossy());
    ASSERT_EQ(save->blocks.size(), 2u);
    EXPECT_EQ(save->blocks[0].second->halfVoxSizeX, 0.5f);
}

// The fuzzer's seeds and findings, through the game's whole read: each gives a record or an
// error, never a crash or undefined behaviour.
TEST_F(DamagedValuesTest, FuzzSeedsAndFindingsReadWithoutFault) {
    int files = 0;
    int clamped = 0;
    for (const char* folder : {"seeds", "regressions"})
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(HH_FUZZ_INPUTS) / folder)) {
            SCOPED_TRACE(entry.path().string());
            const Bytes bytes = ReadAll(entry.path());
            std::string error;
            auto save = Serialization::Decode(bytes, "fuzz input", &error);
            EXPECT_TRUE(save || !error.empty());
            // And the bounds on their own, on whatever graph the bytes hold: brought in as the
            // reader reads (as the game's read does) or after the read, the same numbers and
            // links come out, with the same report.
            if (auto read = engine::nrbf::ReadGraph(bytes); read.graph) {
                const SavedRanges::Report after = SavedRanges::BringIntoRange(*read.graph);
                SavedRanges::RangeCheck check;
                auto watched = engine::nrbf::ReadGraph(bytes, {}, {}, &check);
                ASSERT_TRUE(watched.graph);
                const SavedRanges::Report during = check.Finish(*watched.graph);
                EXPECT_TRUE(watched.graph->values == read.graph->values);
                EXPECT_EQ(during.total, after.total);
                EXPECT_EQ(during.Describe(), after.Describe());
                clamped += after.total;
            }
            ++files;
        }
    EXPECT_GE(files, 10);
    EXPECT_GT(clamped, 0); // the seeds hold numbers out of range, so the comparison shows
}

} // namespace
