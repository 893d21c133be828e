#include "blocks/BlockFire.h"
#include "blocks/BlockWater.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "blocks/StartTileBlocks.h"
#include "engine/core/Random.h"
#include "engine/render/MeshFilter.h"
#include "generation/TerrainGen.h"
#include "world/BlockAir.h"
#include "world/Terrain.h"
#include "world/WorldFixture.h"

#include <functional>

using RuVoxel::Chunk;

class FireTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        chunk = &AddChunk(0, 0);
        RunFrames(1);
    }
    // Lights the block at (x, y, z) as the fire button does and meshes it, so the fire knows its
    // chunk and position.
    Ref<BlockFire> Light(int x, int y, int z) {
        auto fire = MakeRef<BlockFire>(world->GetBlock(x, y, z));
        world->SetBlockFromUser(x, y, z, fire);
        RunFrames(1);
        return fire;
    }
    // Advances the fire clock in steps of 1/8 s (exact in floating point), as the game does
    // once per frame.
    static void Tick(int steps) {
        for (int i = 0; i < steps; ++i)
            BlockFire::OnUpdate(0.125f);
    }
    Chunk* chunk = nullptr;
};

TEST_F(FireTest, AFireWrapsTheBlockItCovers) {
    BlockRef base = MakeRef<BlockBase>(6, 3);
    Fill(3, 12, 3, base);
    auto fire = MakeRef<BlockFire>(base);
    EXPECT_TRUE(fire->isFire);
    EXPECT_FALSE(fire->IsFlammable());
    EXPECT_EQ(fire->yRot, -90); // heading 0 without a player
    EXPECT_EQ(fire->TexturePosition(Direction::north), (Tile{8, 3}));
    EXPECT_TRUE(fire->IsSolid(Direction::up));
    EXPECT_EQ(BlockFire::FireList.size(), 1u);
    EXPECT_EQ(BlockFire::FireList[0], fire);

    world->SetBlockFromUser(3, 12, 3, fire);
    EXPECT_EQ(chunk->Slot(3, 12, 3), BlockRef(fire));
    EXPECT_EQ(fire->overrideBlock, base);
    RunFrames(1);
    ASSERT_TRUE(fire->fireObject());
    EXPECT_EQ(fire->fireObject()->name(), "FIRE");
    EXPECT_EQ(fire->fireObject()->transform().parent(), &chunk->transform());
    EXPECT_EQ(fire->worldPos(), WorldPos(3, 12, 3));
    EXPECT_EQ(fire->chunk(), chunk);
    // The burning block keeps its look: the solid mesh shows the cube.
    EXPECT_EQ(chunk->filter->mesh().vertexCount(), 24u);
}

TEST_F(FireTest, AFireBurnsOutToAirAboveTheWaterLineAndWaterAtOrBelowIt) {
    const int line = static_cast<int>(TerrainGen::waterHeight);
    struct Case {
        int y;
        bool water;
    };
    for (Case c : {Case{line + 1, false}, Case{line, true}, Case{line - 3, true}}) {
        SCOPED_TRACE(c.y);
        Fill(5, c.y, 5, MakeRef<BlockWood>());
        auto fire = Light(5, c.y, 5);
        engine::Weak<engine::GameObject> flames = fire->fireObject();
        Tick(23);
        EXPECT_EQ(chunk->Slot(5, c.y, 5), BlockRef(fire));
        Tick(1);
        BlockRef left = chunk->Slot(5, c.y, 5);
        EXPECT_EQ(left->IsWater(), c.water);
        EXPECT_EQ(dynamic_cast<BlockAir*>(left.get()) != nullptr, !c.water);
        EXPECT_TRUE(BlockFire::FireList.empty());
        EXPECT_EQ(fire->overrideBlock, nullptr);
        RunFrames(1);
        EXPECT_FALSE(flames);
    }
}

namespace {

// A flammable-looking neighbour that notes when a fire asks about it, and whether the asking fire
// was still in its cell at that moment. It answers false, so no random number is drawn.
class Witness : public BlockWood {
public:
    Witness(Chunk& chunk, std::vector<bool>& asks) : chunk_(chunk), asks_(asks) {}
    bool IsFlammable() override {
        asks_.push_back(dynamic_cast<BlockFire*>(chunk_.Slot(5, 20, 5).get()) != nullptr);
        return false;
    }

private:
    Chunk& chunk_;
    std::vector<bool>& asks_;
};

// A seed whose first integer draw in [0, 100) lights a neighbour.
std::uint64_t LightingSeed() {
    for (std::uint64_t seed = 1;; ++seed) {
        engine::Random::InitState(seed);
        if (engine::Random::Range(0, 100) <= 30)
            return seed;
    }
}

} // namespace

TEST_F(FireTest, AFireTriesToSpreadEachSecondAndBeforeBurningOut) {
    std::vector<bool> asks;
    Fill(5, 20, 5, MakeRef<BlockWood>());
    Fill(6, 20, 5, MakeRef<Witness>(*chunk, asks));
    Light(5, 20, 5);
    std::vector<int> askedAt;
    for (int step = 1; step <= 24; ++step) {
        std::size_t before = asks.size();
        Tick(1);
        if (asks.size() > before)
            askedAt.push_back(step);
    }
    EXPECT_EQ(askedAt, (std::vector<int>{8, 16, 24}));
    EXPECT_EQ(asks, (std::vector<bool>{true, true, true})); // at 3 s still in place
    EXPECT_TRUE(dynamic_cast<BlockAir*>(chunk->Slot(5, 20, 5).get()));
}

TEST_F(FireTest, WhenTheFirstFireBurnsOutTheNextIsStillAdvancedInTheSameFrame) {
    Fill(2, 20, 2, MakeRef<BlockSnow>()); // not flammable: nothing spreads
    Fill(7, 20, 7, MakeRef<BlockSnow>());
    auto first = Light(2, 20, 2);
    Tick(8);
    auto second = Light(7, 20, 7);
    Tick(16); // the first burns out in the last of these steps
    ASSERT_EQ(BlockFire::FireList.size(), 1u);
    EXPECT_EQ(BlockFire::FireList[0], second);
    EXPECT_EQ(second->destroyCount(), 2.0f);
    Tick(8);
    EXPECT_TRUE(BlockFire::FireList.empty());
}

TEST_F(FireTest, AFireLitDuringTheWalkIsAdvancedInTheSameFrame) {
    Fill(5, 20, 5, MakeRef<BlockWood>());
    Fill(6, 20, 5, MakeRef<BlockWood>());
    auto fire = Light(5, 20, 5);
    BlockRef wood = chunk->Slot(6, 20, 5);
    Tick(7);
    engine::Random::InitState(LightingSeed());
    Tick(1);
    ASSERT_EQ(BlockFire::FireList.size(), 2u);
    EXPECT_EQ(BlockFire::FireList[0], fire);
    EXPECT_EQ(BlockFire::FireList[1]->destroyCount(), 0.125f);
    EXPECT_EQ(BlockFire::FireList[1]->overrideBlock, wood);
    EXPECT_EQ(chunk->Slot(6, 20, 5), BlockRef(BlockFire::FireList[1]));
}

namespace {

// Counts the times a fire asks whether it would burn; it never would, so no number is drawn.
class Asked : public BlockWood {
public:
    explicit Asked(int& asks) : asks_(asks) {}
    bool IsFlammable() override {
        ++asks_;
        return false;
    }

private:
    int& asks_;
};

} // namespace

TEST_F(FireTest, AFireThatNoLongerHoldsItsCellLeavesTheListAndTouchesNothing) {
    struct Case {
        const char* how;
        std::function<void()> end;
    };
    const Case cases[] = {
        // Placing on the block below lands on the burning cell.
        {"overwritten",
         [&] {
             world->SetBlockFromUser(5, 19, 5, MakeRef<BlockSnow>());
         }},
        {"dug",
         [&] {
             world->SetBlockFromUser(5, 20, 5, MakeRef<BlockAir>());
         }},
        {"unloaded",
         [&] {
             world->DestroyChunk(0, 0, 0);
             RunFrames(1);
             chunk = &AddChunk(0, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Fill(5, 19, 5, MakeRef<BlockWood>());
        Fill(5, 20, 5, MakeRef<BlockWood>());
        auto fire = Light(5, 20, 5);
        engine::Weak<engine::GameObject> flames = fire->fireObject();
        Tick(4);
        c.end();
        // What the player puts there now, and a neighbour the fire would try to light.
        BlockRef marker = MakeRef<BlockSnow>();
        Fill(5, 20, 5, marker);
        int asks = 0;
        Fill(6, 20, 5, MakeRef<Asked>(asks));
        Tick(1);
        EXPECT_TRUE(BlockFire::FireList.empty());
        Tick(47); // six seconds in all
        EXPECT_EQ(chunk->Slot(5, 20, 5), marker);
        EXPECT_EQ(asks, 0);
        RunFrames(1);
        EXPECT_FALSE(flames);
        BlockFire::FireList.clear();
    }

    // The fire button on the bottom layer makes a fire that is never placed.
    auto unplaced = MakeRef<BlockFire>(MakeRef<BlockWood>());
    EXPECT_TRUE(Terrain::SetBlockFromUser(WorldPos(5, 0, 5), chunk, unplaced));
    Tick(1);
    EXPECT_TRUE(BlockFire::FireList.empty());
}

TEST_F(FireTest, TheListIsEmptiedWhenTheWorldSceneEnds) {
    Fill(5, 20, 5, MakeRef<BlockWood>());
    Light(5, 20, 5);
    ASSERT_EQ(BlockFire::FireList.size(), 1u);
    engine::DestroyImmediate(&world->gameObject());
    EXPECT_TRUE(BlockFire::FireList.empty());
}

TEST_F(FireTest, PlacingOntoABurningPlantReplacesItAndEndsTheFire) {
    Fill(4, 20, 4, MakeRef<BlockDaisy>());
    auto fire = Light(4, 20, 4);
    ASSERT_TRUE(fire->IsGrass()) << "the fire passes on its plant's answer";
    engine::Weak<engine::GameObject> flames = fire->fireObject();
    BlockRef stone = MakeRef<BlockSnow>();
    world->SetBlockFromUser(4, 20, 4, stone);
    RunFrames(1);
    EXPECT_EQ(chunk->Slot(4, 20, 4), stone);
    EXPECT_EQ(chunk->Slot(4, 21, 4), nullptr);
    EXPECT_TRUE(BlockFire::FireList.empty());
    EXPECT_FALSE(flames);
}

// Fires lit in one frame fall due together; the clock carries out at most a frame's share of
// their spreads and burn-outs and leaves the rest to the next frames, losing none.
TEST_F(FireTest, AFieldOfFiresDueTogetherSpreadsItsWorkOverFrames) {
    const int field = BlockFire::actionsPerFrame + 100;
    int lit = 0;
    for (int y = 20; lit < field; ++y)
        for (int x = 0; x < 10 && lit < field; ++x)
            for (int z = 0; z < 10 && lit < field; ++z, ++lit) {
                Fill(x, y, z, MakeRef<BlockWood>());
                world->SetBlockFromUser(x, y, z, MakeRef<BlockFire>(chunk->Slot(x, y, z)));
            }
    RunFrames(1);
    ASSERT_EQ(BlockFire::FireList.size(), static_cast<std::size_t>(field));
    Tick(23);
    Tick(1); // 3 s: every fire is due to burn out
    EXPECT_EQ(BlockFire::FireList.size(), 100u);
    Tick(1);
    EXPECT_TRUE(BlockFire::FireList.empty());
    for (const BlockRef& block : chunk->blocks)
        EXPECT_FALSE(block && block->isFire);
}

TEST_F(FireTest, DiggingABurningBlockRemovesTheFireTheFlamesAndTheCoveredModels) {
    Fill(4, 20, 4, MakeRef<BlockFairyFlower>());
    chunk->RebuildMeshesNow();
    auto* flower = dynamic_cast<BlockFairyFlower*>(chunk->Slot(4, 20, 4).get());
    engine::Weak<engine::GameObject> fairy = flower->effect();
    auto fire = Light(4, 20, 4);
    engine::Weak<engine::GameObject> flames = fire->fireObject();
    ASSERT_TRUE(fairy);
    ASSERT_TRUE(flames);
    world->SetBlockFromUser(4, 20, 4, MakeRef<BlockAir>());
    RunFrames(1);
    EXPECT_TRUE(BlockFire::FireList.empty());
    EXPECT_FALSE(flames);
    EXPECT_FALSE(fairy);
}
