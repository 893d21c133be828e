/*
 * Checks how chunks and creatures travel between the world and its save files. A test plants bytes
 * in the world's folder or edits blocks, then creates, saves or destroys chunks and looks at
 * cells, files on disk or the log. A file must be in place before its chunk is created, because
 * stored blocks are laid in during creation. File names carry the chunk's origin in world
 * coordinates, while the keys inside a save are local to the chunk. The last group swaps in the
 * real terrain generator, so that stored blocks land on generated ones.
 */
#include "blocks/BlockDoor.h"
#include "blocks/CubeBlocks.h"
#include "blocks/StartTileBlocks.h"
#include "generation/TerrainGen.h"
#include "generation/WorldTemplates.h"
#include "persistence/SaveFixture.h"
#include "world/BlockAir.h"

#include <gtest/gtest.h>

namespace {

using RuVoxel::Chunk;

// Coordinates are local to the chunk: the block set at world (21, 5, 1) is cell (1, 5, 1) of the
// chunk at x = 20. An empty cell gives null, which is not the same as a stored BlockAir object.
BlockRef Cell(Chunk& chunk, int x, int y, int z) {
    return chunk.GetBlock(x, y, z);
}

// Puts an encoded save straight on disk without a chunk, so a test can also store keys that lie
// outside one. The stream is a temporary and closes at the end of its statement, so the file is
// complete on return.
void WriteSave(const std::filesystem::path& path, const Save& save) {
    auto bytes = Serialization::Encode(save);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

TEST_F(SaveTest, FileNamesCarryTheSignedChunkOrigin) {
    EXPECT_EQ(Serialization::FileName({-10, 0, -20}), "-10,0,-20.bin");
    EXPECT_EQ(Serialization::FileName({30, 0, 0}), "30,0,0.bin");
    Chunk& chunk = AddChunk(-10, -20);
    // World (-7, -18) lies 3 and 2 cells into the chunk at (-10, -20): origins round down to a
    // multiple of ten, not towards zero. The edit is needed too, since a chunk without changes
    // writes no file.
    world->SetBlockFromUser(-7, 5, -18, MakeRef<BlockWood>());
    Serialization::SaveChunk(chunk);
    EXPECT_TRUE(std::filesystem::exists(Folder() / "-10,0,-20.bin"));
}

TEST_F(SaveTest, AStoredBlockHighUpRaisesTheChunkHeights) {
    Save save;
    // The start value 21 differs from the key's y of 40, so the check below shows that the field
    // comes from the file and is not worked out from the position.
    auto brick = MakeRef<BlockBrick>(3, 21);
    save.blocks.emplace_back(WorldPos(3, 40, 7), brick);
    WriteSave(Folder() / "20,0,30.bin", save);
    Chunk& chunk = AddChunk(20, 30);
    BlockRef loaded = Cell(chunk, 3, 40, 7);
    auto* asBrick = dynamic_cast<BlockBrick*>(loaded.get());
    ASSERT_NE(asBrick, nullptr);
    EXPECT_EQ(asBrick->startX, 3);
    EXPECT_EQ(asBrick->startY, 21);
    // A loaded block counts as changed, so that the next save writes it again instead of dropping
    // it.
    EXPECT_TRUE(asBrick->changed);
    EXPECT_GE(chunk.maxHeight, 40);
    EXPECT_GE(chunk.BlockHeights[3][7], 40);
    // Heights are kept per column by local x and z, so the neighbour at z = 6 must stay untouched.
    EXPECT_EQ(chunk.BlockHeights[3][6], 0);
}

TEST_F(SaveTest, ABurningBlockIsSavedAsAirAndStaysSaved) {
    Chunk& chunk = AddChunk(20, 0);
    world->SetBlockFromUser(21, 5, 1, MakeRef<BlockWood>());
    // The fire takes the place of a block and holds on to it; neither the fire nor the wood inside
    // it may reach the file.
    world->SetBlockFromUser(22, 5, 1, MakeRef<BlockFire>(MakeRef<BlockWood>()));
    Serialization::SaveChunk(chunk);
    // Unloading forces the next AddChunk to read from disk. The old reference is not used after
    // this point.
    world->DestroyChunk(20, 0, 0);
    Chunk& again = AddChunk(20, 0);
    EXPECT_NE(dynamic_cast<BlockWood*>(Cell(again, 1, 5, 1).get()), nullptr);
    BlockRef air = Cell(again, 2, 5, 1);
    // The burnt cell must come back as a BlockAir object, not as null: without an entry in the
    // file, whatever the chunk was generated with would show through again.
    ASSERT_NE(dynamic_cast<BlockAir*>(air.get()), nullptr);
    EXPECT_TRUE(air->changed);
    // With the file gone, the entries read below can only come from the reloaded chunk, which
    // proves that loaded air is still saved.
    std::filesystem::remove(Folder() / "20,0,0.bin");
    Serialization::SaveChunk(again);
    auto bytes = std::ifstream(Folder() / "20,0,0.bin", std::ios::binary);
    // The stream buffer iterator takes raw bytes, so values that happen to be white space are not
    // skipped.
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(bytes)), {});
    auto reread = Serialization::Decode(data, "test");
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->blocks.size(), 2u);
    // World x = 22 less the chunk's origin of 20 gives the local key 2.
    EXPECT_EQ(reread->blocks[1].first, WorldPos(2, 5, 1));
    EXPECT_NE(dynamic_cast<BlockAir*>(reread->blocks[1].second.get()), nullptr);
}

TEST_F(SaveTest, AnUnchangedChunkWritesNoFileAndLeavesTheOlderOne) {
    Chunk& chunk = AddChunk(40, 0);
    world->SetBlock(41, 3, 1, MakeRef<BlockWood>());
    // Clears the change marks, as happens after generation. The wood stays in the chunk but no
    // longer gives a reason to write.
    chunk.SetBlocksUnmodified();
    Serialization::SaveChunk(chunk);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "40,0,0.bin"));
    // The chunk already exists, so this text is never parsed as a save; it only shows whether the
    // second SaveChunk touches the file.
    WriteText(Folder() / "40,0,0.bin", "older");
    Serialization::SaveChunk(chunk);
    std::ifstream file(Folder() / "40,0,0.bin");
    std::string text;
    file >> text;
    EXPECT_EQ(text, "older");
}

TEST_F(SaveTest, TheFirstOfTwoCreaturesAtOnePositionWins) {
    auto first = std::make_shared<Dragon>(Creature::CreatureType::BlueDragon);
    // Differs from the first in both class and type, so the checks below can tell which of the two
    // was kept.
    auto second = std::make_shared<Pony>(Creature::CreatureType::RedDragon);
    auto third = std::make_shared<Creature>(Creature::CreatureType::LimeDragon);
    // The position is the key of a saved creature. The third is one unit away and must survive, so
    // three creatures go in and two come back.
    first->worldPos = second->worldPos = {4, 20, -3};
    third->worldPos = {5, 20, -3};
    Serialization::SaveCreatures({first, second, third}, *world);
    auto loaded = Serialization::LoadCreatures(*world);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 2u);
    EXPECT_NE(dynamic_cast<Dragon*>((*loaded)[0].get()), nullptr);
    EXPECT_EQ((*loaded)[0]->Type, Creature::CreatureType::BlueDragon);
    EXPECT_EQ((*loaded)[1]->Type, Creature::CreatureType::LimeDragon);
}

TEST_F(SaveTest, AnEmptyCreatureListWritesNothingAndKeepsTheFile) {
    Serialization::SaveCreatures({}, *world);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "creature.bin"));
    auto dragon = std::make_shared<Dragon>(Creature::CreatureType::PinkDragon);
    Serialization::SaveCreatures({dragon}, *world);
    // Saving nobody must not replace the dragon's file with an empty one.
    Serialization::SaveCreatures({}, *world);
    auto loaded = Serialization::LoadCreatures(*world);
    // A count of one also shows that the file was read, as the preset would have given four.
    ASSERT_TRUE(loaded && loaded->size() == 1u);
    EXPECT_EQ((*loaded)[0]->Type, Creature::CreatureType::PinkDragon);
}

TEST_F(SaveTest, ANewWorldStartsFromThePresets) {
    Chunk& chunk = AddChunk(0, 10);
    // The cottage's door, on its south wall at world (5, ground + 1, 12), under a roof that
    // rises six blocks above the ground.
    const int ground = SavePresets::groundHeight;
    EXPECT_NE(dynamic_cast<BlockDoor*>(Cell(chunk, 5, ground + 1, 2).get()), nullptr);
    EXPECT_GE(chunk.maxHeight, ground + 6);
    EXPECT_GE(chunk.BlockHeights[5][4], ground + 6);
    Chunk& plain = AddChunk(30, 30);
    // The same local cell in another chunk is empty, so the door belongs to the preset of its own
    // origin.
    EXPECT_EQ(Cell(plain, 5, ground + 1, 2), nullptr);

    // No creature file exists in this fresh folder yet, so the list comes from the preset.
    auto dragons = Serialization::LoadCreatures(*world);
    ASSERT_TRUE(dragons);
    ASSERT_EQ(dragons->size(), 4u) << "the three starters and the pony";
    EXPECT_NE(dynamic_cast<const Pony*>((*dragons)[3].get()), nullptr);
    EXPECT_EQ((*dragons)[3]->worldPos, SavePresets::ponyPlace);
    for (int kind = 0; kind < 4; ++kind) {
        const Creature& dragon = *(*dragons)[static_cast<std::size_t>(kind)];
        // The starters' types follow their order, 0 to 2. The pony is held only to the distance
        // limits here.
        if (kind < 3) {
            EXPECT_EQ(static_cast<int>(dragon.Type), kind);
        }
        EXPECT_LE(std::abs(dragon.worldPos.x), 8);
        // All four stand around (0, 10): x from -8 to 8 and z from 2 to 18.
        EXPECT_LE(std::abs(dragon.worldPos.z - 10), 8);
    }
    // The first save copies the preset's edits into the world's own folder.
    world->SaveAll();
    EXPECT_TRUE(std::filesystem::exists(Folder() / "0,0,10.bin"));
    // The plain chunk had no edits, so SaveAll passes it over.
    EXPECT_FALSE(std::filesystem::exists(Folder() / "30,0,30.bin"));
}

// A preset read ahead goes to the next reader alone, and only while its bytes are the ones
// registered: a second reader gets objects of its own, a re-registered preset is read afresh.
TEST_F(SaveTest, APresetReadAheadGoesToTheNextReaderAloneWhileItsBytesStand) {
    ASSERT_TRUE(Serialization::ReadPresetAhead(std::string(SavePresets::dragonsPath)));
    // This call uses up the list read ahead, and the next one has to build its own. Sharing would
    // let two readers change the same creatures.
    auto first = Serialization::LoadCreatures(*world);
    auto second = Serialization::LoadCreatures(*world);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->size(), 4u);
    ASSERT_EQ(second->size(), 4u);
    EXPECT_NE((*first)[0].get(), (*second)[0].get());

    const std::string garden = SavePresets::ChunkPath({0, 0, 10});
    ASSERT_TRUE(Serialization::ReadPresetAhead(garden));
    // Replaces the bytes after they were read ahead. The new three are no valid save, so the
    // damage message and the missing door show that the old result was not used.
    engine::Resources::Register(garden,
                                std::make_shared<SavePresets::Bytes>(SavePresets::Bytes{1, 2, 3}));
    Chunk& chunk = AddChunk(0, 10);
    EXPECT_EQ(dynamic_cast<BlockDoor*>(Cell(chunk, 5, SavePresets::groundHeight + 1, 2).get()),
              nullptr);
    EXPECT_EQ(Count(Log(), "is damaged"), 1);
    EXPECT_FALSE(Serialization::ReadPresetAhead("SaveData/no such preset"));
    engine::Resources::Unregister(garden);
}

TEST_F(SaveTest, NeitherFileNorPresetMeansNoCreaturesAndAGeneratedChunk) {
    engine::Resources::Unregister(SavePresets::dragonsPath);
    engine::Resources::Unregister(SavePresets::ChunkPath({0, 0, 10}));
    EXPECT_FALSE(Serialization::LoadCreatures(*world));
    world->CreateChunk(0, 0, 10);
    // False means that nothing was stored, and the chunk stays as it was generated.
    EXPECT_FALSE(Serialization::Load(*world->GetChunk(0, 0, 10)));
}

TEST_F(SaveTest, DamagedFilesAreSetAsideAndTheGameGoesOn) {
    // The explicit length of 7 is needed because the text starts with a zero byte; taken as a
    // plain C string it would end there.
    const std::string contents[] = {"", "not a save", std::string("\0\1\0\0\0\xff\xff", 7)};
    int round = 0;
    for (const std::string& damaged : contents) {
        SCOPED_TRACE(round);
        // Each round has its own chunk, at x = 100, 110 and 120, so a file set aside earlier
        // cannot satisfy a later check.
        int x = 100 + 10 * round++;
        std::filesystem::path chunkFile = Folder() / Serialization::FileName({x, 0, 0});
        WriteText(chunkFile, damaged);
        Chunk& chunk = AddChunk(x, 0);
        EXPECT_EQ(Cell(chunk, 1, 1, 1), nullptr);
        EXPECT_FALSE(std::filesystem::exists(chunkFile));
        std::filesystem::path aside = chunkFile;
        // Appends to the whole name, giving "100,0,0.bin.bad"; replacing the extension would lose
        // ".bin".
        aside += ".bad";
        EXPECT_TRUE(std::filesystem::exists(aside));
        // The log grows over the rounds, so the full path is part of the text counted.
        EXPECT_EQ(Count(Log(), chunkFile.string() + " is damaged"), 1);
    }
    WriteText(Folder() / "creature.bin", "garbage");
    auto dragons = Serialization::LoadCreatures(*world);
    ASSERT_TRUE(dragons);
    EXPECT_EQ(dragons->size(), 4u); // from the preset
    EXPECT_TRUE(std::filesystem::exists(Folder() / "creature.bin.bad"));
}

TEST_F(SaveTest, AnUnknownClassCostsOnlyItsOwnEntries) {
    Save save;
    save.blocks.emplace_back(WorldPos(1, 2, 3), MakeRef<BlockWood>());
    // Sits between two known blocks, so the reader has to get past it and still find the next
    // entry.
    save.blocks.emplace_back(WorldPos(1, 3, 3), MakeRef<BlockBase>(7, 8));
    save.blocks.emplace_back(WorldPos(1, 4, 3), MakeRef<BlockSand>());
    auto bytes = Serialization::Encode(save);
    std::string text(bytes.begin(), bytes.end());
    auto at = text.find("BlockBase");
    ASSERT_NE(at, std::string::npos);
    // The new name is also nine characters long, so every length and position in the encoded bytes
    // still holds.
    text.replace(at, 9, "BlockBasX");
    WriteText(Folder() / "50,0,0.bin", text);
    Chunk& chunk = AddChunk(50, 0);
    EXPECT_NE(dynamic_cast<BlockWood*>(Cell(chunk, 1, 2, 3).get()), nullptr);
    EXPECT_EQ(Cell(chunk, 1, 3, 3), nullptr);
    EXPECT_NE(dynamic_cast<BlockSand*>(Cell(chunk, 1, 4, 3).get()), nullptr);
    EXPECT_EQ(Count(Log(), "BlockBasX"), 1);
}

TEST_F(SaveTest, KeysOutsideTheChunkAreLeftOut) {
    Save save;
    save.blocks.emplace_back(WorldPos(3, 70, 7), MakeRef<BlockWood>());
    save.blocks.emplace_back(WorldPos(-1, 5, 0), MakeRef<BlockWood>());
    save.blocks.emplace_back(WorldPos(9, 69, 10), MakeRef<BlockWood>());
    // The last cell inside: x and z run from 0 to 9 and y up to 69. The three keys before it miss
    // by height, by a negative x and by z = 10.
    save.blocks.emplace_back(WorldPos(9, 69, 9), MakeRef<BlockSand>());
    WriteSave(Folder() / "60,0,0.bin", save);
    Chunk& chunk = AddChunk(60, 0);
    EXPECT_NE(dynamic_cast<BlockSand*>(Cell(chunk, 9, 69, 9).get()), nullptr);
    // The block at y = 70 was dropped before it could raise the height.
    EXPECT_EQ(chunk.maxHeight, 69);
    EXPECT_EQ(Count(Log(), "left out 3 blocks outside the chunk"), 1);
}

TEST_F(SaveTest, HostileWorldNamesStayInsideTheSaveFolder) {
    std::filesystem::path saves =
        std::filesystem::weakly_canonical(engine::Paths::DataFolder() / "voxelGameSaves");
    const char* names[] = {"..",  ".",    "",          "../../evil",  "/etc",
                           "a/b", "a\\b", "..\\..\\x", "line\nbreak", "world2"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Dropping the last part leaves the world's own folder, as the "world2" check below shows.
        // The canonical form resolves any "..", so a name that climbs out or adds a level would
        // give a different parent.
        std::filesystem::path folder =
            std::filesystem::weakly_canonical(Serialization::SaveLocation(name).parent_path());
        EXPECT_EQ(folder.parent_path(), saves);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
    }
    EXPECT_EQ(Serialization::SaveLocation("world2").parent_path().filename(), "world2");
    // A harmless name is kept as it is, in any of the scripts tried here, so players recognise
    // their folders.
    EXPECT_EQ(Serialization::SaveLocation("小龙的世界").parent_path().filename(), "小龙的世界");
    // The same rule through a real save, where the name comes from the world and not from a direct
    // call.
    world->worldName = "../../escape";
    Chunk& chunk = AddChunk(0, 40);
    world->SetBlockFromUser(1, 5, 41, MakeRef<BlockWood>());
    Serialization::SaveChunk(chunk);
    EXPECT_FALSE(std::filesystem::exists(root / "escape"));
    EXPECT_FALSE(std::filesystem::exists(root / "data" / "escape"));
}

} // namespace

namespace {

// The whole creation order on the real terrain: generate, mark unchanged, overlay.
class GeneratedWorldTest : public SaveTest {
protected:
    void SetUp() override {
        // The base must run first, as it creates the world configured here. The generator has to
        // be set before the first AddChunk, because a chunk is filled when it is created.
        SaveTest::SetUp();
        world->generateChunk = TerrainGen::Generate;
        WorldTemplates::Configure(*world, *engine::GameObject::Create("Template voxels"));
    }
};

TEST_F(GeneratedWorldTest, PresetsOverlayTheTerrainAndOnlyEditsAreSaved) {
    Chunk& start = AddChunk(0, 10);
    const int ground = SavePresets::groundHeight;
    EXPECT_NE(dynamic_cast<BlockDoor*>(Cell(start, 5, ground + 1, 2).get()), nullptr);
    EXPECT_NE(Cell(start, 5, 1, 2), nullptr); // generated below the start area, unchanged
    EXPECT_FALSE(Cell(start, 5, 1, 2)->changed);
    Chunk& far = AddChunk(200, 200);
    EXPECT_NE(Cell(far, 5, 1, 5), nullptr);

    world->SaveAll();
    EXPECT_TRUE(std::filesystem::exists(Folder() / "0,0,10.bin"));
    // This chunk is full of terrain but has no edits, and generated blocks can be made again.
    EXPECT_FALSE(std::filesystem::exists(Folder() / "200,0,200.bin"));

    // A damaged file: set aside, and the chunk is the generated one.
    WriteText(Folder() / "200,0,210.bin", "damaged");
    Chunk& damaged = AddChunk(200, 210);
    EXPECT_NE(Cell(damaged, 5, 1, 5), nullptr);
    EXPECT_TRUE(std::filesystem::exists(Folder() / "200,0,210.bin.bad"));

    // An edit far away is saved with its chunk when the chunk is unloaded, and comes back.
    world->SetBlockFromUser(203, 40, 204, MakeRef<BlockGlass>());
    // Unloading is the only save between the edit and the check below; SaveAll ran before the
    // glass was set.
    world->DestroyChunk(200, 0, 200);
    EXPECT_TRUE(std::filesystem::exists(Folder() / "200,0,200.bin"));
    Chunk& again = AddChunk(200, 200);
    EXPECT_NE(dynamic_cast<BlockGlass*>(Cell(again, 3, 40, 4).get()), nullptr);
}

} // namespace
