/*
 * Pins down where a gameplay write through SetBlockFromUser ends up: in the addressed cell, in the
 * cell above it, in a neighbouring chunk or nowhere. The tests seed cells directly through Slot or
 * Fill, make the write, then compare slots, column heights, the updateFromUser flag and the number
 * of OnDestroy calls. Block identity matters throughout, so the expectations compare references
 * rather than block types wherever a particular object has to survive.
 */
#include "WorldFixture.h"
#include "blocks/BlockWater.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "blocks/StartTileBlocks.h"
#include "generation/TerrainGen.h"
#include "world/BlockAir.h"

using RuVoxel::Chunk;

namespace {

// Counts its OnDestroy calls.
class Watched : public BlockSnow {
public:
    // Counting through a reference lets a test read the tally after the chunk has dropped the
    // block.
    explicit Watched(int& destroyed) : destroyed_(destroyed) {}
    void OnDestroy() override { ++destroyed_; }

private:
    int& destroyed_;
};

} // namespace

class ReplacementRulesTest : public WorldTest {
protected:
    // The base SetUp has to run first because it creates the world that AddChunk uses. With the
    // chunk at origin (0, 0), local and world coordinates coincide in these tests.
    void SetUp() override {
        WorldTest::SetUp();
        chunk = &AddChunk(0, 0);
    }
    Chunk* chunk = nullptr;
};

TEST_F(ReplacementRulesTest, ABlockOnAnOccupiedCellStacksAwayFromTheWaterLine) {
    int destroyed = 0;
    BlockRef old = MakeRef<Watched>(destroyed);
    chunk->Slot(3, 4, 5) = old;
    BlockRef stone = MakeRef<BlockSnow>();
    chunk->SetBlockFromUser(3, 4, 5, stone);
    EXPECT_EQ(chunk->Slot(3, 4, 5), old);
    EXPECT_EQ(chunk->Slot(3, 5, 5), stone);
    // The height follows the cell where the block landed, y = 5, not the requested y = 4.
    EXPECT_EQ(chunk->BlockHeights[3][5], 5);
    EXPECT_EQ(chunk->maxHeight, 5);
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(chunk->updateFromUser);

    // The occupant of the cell above goes as if it had been dug.
    int aboveDestroyed = 0;
    chunk->Slot(3, 5, 5) = MakeRef<Watched>(aboveDestroyed);
    // Aimed at y = 4 again, this write stacks to y = 5, so the occupant there is destroyed while
    // the one at y = 4 keeps its count of 0.
    chunk->SetBlockFromUser(3, 4, 5, MakeRef<BlockSnow>());
    EXPECT_EQ(aboveDestroyed, 1);
    EXPECT_EQ(destroyed, 0);
}

TEST_F(ReplacementRulesTest, AFireWrittenOverABlockItDoesNotCoverDestroysThatBlock) {
    int covered = 0, other = 0;
    BlockRef wood = MakeRef<Watched>(covered);
    chunk->Slot(2, 6, 2) = wood;
    // The fire is built around the very object stored in the cell, which is what spares it from
    // OnDestroy.
    chunk->SetBlockFromUser(2, 6, 2, MakeRef<BlockFire>(wood));
    EXPECT_EQ(covered, 0) << "the fire keeps the block it covers";
    chunk->Slot(3, 6, 2) = MakeRef<Watched>(other);
    // Here the fire covers some other wood block, so the occupant of the cell is lost.
    chunk->SetBlockFromUser(3, 6, 2, MakeRef<BlockFire>(MakeRef<BlockWood>()));
    EXPECT_EQ(other, 1) << "nothing keeps a block the fire does not cover";
}

TEST_F(ReplacementRulesTest, GameplayWritesOutsideTheChunkGoToTheWorld) {
    Chunk& west = AddChunk(-10, 0);
    west.Slot(9, 5, 3) = MakeRef<BlockSnow>();
    // Cleared so that the later check proves the forwarded write raised it.
    west.updateFromUser = false;
    BlockRef stone = MakeRef<BlockSnow>();
    // World x = -1 belongs to the chunk at origin -10, where it is local x = -1 - (-10) = 9.
    chunk->SetBlockFromUser(-1, 5, 3, stone);
    // The neighbour applies its own rules: the stone stacks on its occupant.
    EXPECT_EQ(west.Slot(9, 6, 3), stone);
    EXPECT_EQ(west.BlockHeights[9][3], 6);
    EXPECT_TRUE(west.updateFromUser);
    EXPECT_EQ(chunk->Slot(0, 5, 3), nullptr);
    // Where nothing is loaded the write is dropped.
    chunk->SetBlockFromUser(4, 5, 10, MakeRef<BlockSnow>());
    EXPECT_EQ(world->GetChunk(4, 5, 10), nullptr);
}

TEST_F(ReplacementRulesTest, AtTheWaterLineANewBlockReplacesTheOldOne) {
    const int line = static_cast<int>(TerrainGen::waterHeight);
    int destroyed = 0;
    chunk->Slot(3, line, 5) = MakeRef<Watched>(destroyed);
    BlockRef stone = MakeRef<BlockSnow>();
    chunk->SetBlockFromUser(3, line, 5, stone);
    EXPECT_EQ(chunk->Slot(3, line, 5), stone);
    EXPECT_EQ(chunk->Slot(3, line + 1, 5), nullptr);
    EXPECT_EQ(destroyed, 1);

    // Below the water line a block placed into water lands one higher.
    chunk->Slot(3, line - 1, 5) = MakeRef<BlockWater>();
    // The water at line - 1 stays, and the sand moves up to the line, where it takes the place of
    // the stone left by the first half.
    chunk->SetBlockFromUser(3, line - 1, 5, MakeRef<BlockSand>());
    EXPECT_TRUE(chunk->Slot(3, line - 1, 5)->IsWater());
    EXPECT_TRUE(dynamic_cast<BlockSand*>(chunk->Slot(3, line, 5).get()));
}

TEST_F(ReplacementRulesTest, PlantsAreReplacedAndNeighboursOfPlantsStack) {
    chunk->Slot(2, 3, 2) = MakeRef<BlockDaisy>();
    chunk->Slot(3, 3, 2) = MakeRef<BlockSnow>();
    BlockRef onDaisy = MakeRef<BlockSnow>();
    chunk->SetBlockFromUser(2, 3, 2, onDaisy);
    EXPECT_EQ(chunk->Slot(2, 3, 2), onDaisy);
    // A height of 3 shows that the block took the daisy's own cell; stacking would have given 4.
    EXPECT_EQ(chunk->BlockHeights[2][2], 3);
    BlockRef beside = MakeRef<BlockSnow>();
    chunk->SetBlockFromUser(3, 3, 2, beside);
    EXPECT_EQ(chunk->Slot(3, 4, 2), beside);
}

TEST_F(ReplacementRulesTest, AtTheTopOfTheWorldAStackingWriteStoresNothing) {
    BlockRef top = MakeRef<BlockSnow>();
    chunk->Slot(1, 69, 1) = top;
    chunk->updateFromUser = false;
    // Stacking from layer 69 would need layer 70, which a chunk does not have. The occupant stays
    // and the new block is lost, yet the chunk is still flagged.
    chunk->SetBlockFromUser(1, 69, 1, MakeRef<BlockSnow>());
    EXPECT_EQ(chunk->Slot(1, 69, 1), top);
    EXPECT_TRUE(chunk->updateFromUser);
    EXPECT_LE(chunk->maxHeight, 69);
}

TEST_F(ReplacementRulesTest, AirReplacesAnythingAndAnythingReplacesAir) {
    int destroyed = 0;
    chunk->Slot(4, 4, 4) = MakeRef<Watched>(destroyed);
    BlockRef air = MakeRef<BlockAir>();
    chunk->SetBlockFromUser(4, 4, 4, air);
    EXPECT_EQ(chunk->Slot(4, 4, 4), air);
    EXPECT_EQ(destroyed, 1);
    BlockRef glass = MakeRef<BlockGlass>();
    // The air in this cell is a real block object, not null, but it still counts as vacant: the
    // glass lands at y = 4 instead of stacking to 5.
    chunk->SetBlockFromUser(4, 4, 4, glass);
    EXPECT_EQ(chunk->Slot(4, 4, 4), glass);
}

TEST_F(ReplacementRulesTest, DiggingRemovesSpawnedObjectsAndAFireKeepsThem) {
    RunFrames(1);
    auto flower = MakeRef<BlockFairyFlower>();
    Fill(5, 3, 5, flower);
    chunk->RebuildMeshesNow();
    // A weak handle shows when the effect is destroyed without keeping it alive.
    engine::Weak<engine::GameObject> effect = flower->effect();
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->name(), "FAIRY");

    // A fire covers the flower and keeps it (and its effect) alive.
    auto fire = MakeRef<BlockFire>(flower);
    chunk->SetBlockFromUser(5, 3, 5, fire);
    EXPECT_EQ(chunk->Slot(5, 3, 5), BlockRef(fire));
    RunFrames(1);
    EXPECT_TRUE(effect);

    // Digging the burning cell takes the fire, the flames and the flower's effect.
    chunk->SetBlockFromUser(5, 3, 5, MakeRef<BlockAir>());
    RunFrames(1);
    EXPECT_FALSE(effect);
    EXPECT_TRUE(BlockFire::FireList.empty());
    // The test still holds the fire, so it can check that the fire let go of the flower.
    EXPECT_EQ(fire->overrideBlock, nullptr);
}
