/*
 * Checks how Terrain turns points and ray hits into block positions, and how reads, gameplay
 * writes and fire spreading act on those positions. Hits are built by hand, so each test chooses
 * the point, normal and collider without casting a ray. The fire tests seed the random generator,
 * or use blocks that log when they are asked, to observe draws and visiting order from outside.
 */
#include "world/Terrain.h"

#include "WorldFixture.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "engine/core/Random.h"
#include "engine/physics/MeshCollider.h"
#include "world/BlockAir.h"

#include <string>
#include <utility>
#include <vector>

using RuVoxel::Chunk;

namespace {

// The collider may stay null for tests that need only the position; finding a chunk from a hit
// depends on it.
engine::RayHit HitAt(glm::vec3 point, glm::vec3 normal, engine::Collider* collider = nullptr) {
    engine::RayHit hit;
    hit.point = point;
    hit.normal = normal;
    hit.collider = collider;
    return hit;
}

} // namespace

// Cells are centred on whole numbers, so their faces lie at halves. For x = 2.5 with normal +x,
// the hit cell is 2 and the adjacent cell is 3; the other coordinates simply round, as 3.2 does to
// 3.
TEST(TerrainTest, HitToCellNudgesOnlyCoordinatesOnAFace) {
    struct Case {
        glm::vec3 point, normal;
        // hitCell is expected when the second argument of GetBlockPos is false, adjacentCell when
        // it is true.
        WorldPos hitCell, adjacentCell;
    };
    const Case cases[] = {
        {{2.5f, 3.2f, 7.0f}, {1, 0, 0}, {2, 3, 7}, {3, 3, 7}},
        {{-2.5f, 1.0f, 0.3f}, {-1, 0, 0}, {-2, 1, 0}, {-3, 1, 0}},
        {{0.2f, 4.5f, -3.4f}, {0, 1, 0}, {0, 4, -3}, {0, 5, -3}},
        {{-7.3f, 2.1f, -0.5f}, {0, 0, -1}, {-7, 2, 0}, {-7, 2, -1}},
        // Plant quads run through a cell's middle: not on a boundary, same cell both ways.
        {{3.0f, 2.2f, 5.3f}, {1, 0, 0}, {3, 2, 5}, {3, 2, 5}},
        {{-4.0f, 2.2f, -5.3f}, {-1, 0, 0}, {-4, 2, -5}, {-4, 2, -5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Terrain::GetBlockPos(HitAt(c.point, c.normal), false), c.hitCell);
        EXPECT_EQ(Terrain::GetBlockPos(HitAt(c.point, c.normal), true), c.adjacentCell);
    }
}

// A tie goes to the even neighbour, so 0.5 gives 0 while 1.5 gives 2, and -2.5 gives -2. Values
// off a tie go to the nearest whole number, as -0.6 does to -1.
TEST(TerrainTest, PointsRoundHalfToEven) {
    EXPECT_EQ(Terrain::GetBlockPos(glm::vec3(0.5f, 1.5f, -2.5f)), WorldPos(0, 2, -2));
    EXPECT_EQ(Terrain::GetBlockPos(glm::vec3(-0.6f, 2.49f, 3.51f)), WorldPos(-1, 2, 4));
}

TEST_F(WorldTest, HitsFindTheirChunkUpwardsForWritesAndDownwardsForReads) {
    Chunk& chunk = AddChunk(0, 0);
    RunFrames(1);
    auto* solid = chunk.gameObject().GetComponent<engine::MeshCollider>();
    engine::GameObject* child = engine::GameObject::Create("child", &chunk.gameObject());
    auto& childCollider = child->AddComponent<engine::MeshCollider>();
    // Unlike the child, this object has no parent, so no search from its collider can reach the
    // chunk.
    engine::GameObject* stranger = engine::GameObject::Create("stranger");
    auto& strangerCollider = stranger->AddComponent<engine::MeshCollider>();
    Fill(2, 3, 2, MakeRef<BlockSand>());

    // Top face of (2, 3, 2).
    glm::vec3 top(2.1f, 3.5f, 2.2f), up(0, 1, 0);
    EXPECT_EQ(Terrain::GetBlock(HitAt(top, up, solid), false), chunk.Slot(2, 3, 2));
    // A read does not climb to the parent, so a collider on a child of the chunk finds no block.
    EXPECT_EQ(Terrain::GetBlock(HitAt(top, up, &childCollider), false), nullptr);
    EXPECT_EQ(Terrain::GetBlock(HitAt(top, up, &strangerCollider), false), nullptr);

    EXPECT_FALSE(
        Terrain::SetBlockFromUser(HitAt(top, up, &strangerCollider), MakeRef<BlockSand>(), true));
    // A write does climb, so the child's collider is enough. The final true selects the adjacent
    // cell: the top face of y = 3 leads to y = 4.
    EXPECT_TRUE(
        Terrain::SetBlockFromUser(HitAt(top, up, &childCollider), MakeRef<BlockGrass>(), true));
    EXPECT_TRUE(dynamic_cast<BlockGrass*>(chunk.Slot(2, 4, 2).get()));
}

TEST_F(WorldTest, GameplayWritesBelowTheFirstLayerAreIgnoredButReportedDone) {
    Chunk& chunk = AddChunk(0, 0);
    RunFrames(1);
    auto* solid = chunk.gameObject().GetComponent<engine::MeshCollider>();
    BlockRef floor = MakeRef<BlockSand>();
    Fill(4, 0, 4, floor);
    chunk.updateFromUser = false;
    // The point y = 0.5 with an upward normal and false selects the cell at y = 0. The call
    // returns true although the floor block stays and the chunk is not flagged.
    EXPECT_TRUE(Terrain::SetBlockFromUser(HitAt({4.2f, 0.5f, 4.0f}, {0, 1, 0}, solid),
                                          MakeRef<BlockAir>(), false));
    EXPECT_TRUE(Terrain::SetBlockFromUser(WorldPos(4, 0, 4), &chunk, MakeRef<BlockAir>()));
    EXPECT_EQ(chunk.Slot(4, 0, 4), floor);
    EXPECT_FALSE(chunk.updateFromUser);
    // Layer 1 is writable, so the false result comes from the null chunk alone.
    EXPECT_FALSE(Terrain::SetBlockFromUser(WorldPos(4, 1, 4), nullptr, MakeRef<BlockAir>()));
}

TEST_F(WorldTest, IgniteNeighboursDrawsOnlyForFlammableNeighbours) {
    Chunk& chunk = AddChunk(0, 0);
    Fill(5, 5, 5, MakeRef<BlockSand>());
    Fill(4, 5, 5, MakeRef<BlockSand>());
    Fill(5, 6, 5, MakeRef<BlockGrass>());

    // No flammable neighbour: no random number is drawn and nothing is written.
    engine::Random::InitState(7);
    Terrain::IgniteNeighbours({5, 5, 5}, &chunk);
    // If the call above had drawn a number, this one would be the second of seed 7 and would
    // differ from the first, which is drawn again below after reseeding.
    int next = engine::Random::Range(0, 1000000);
    engine::Random::InitState(7);
    EXPECT_EQ(engine::Random::Range(0, 1000000), next);
    EXPECT_TRUE(BlockFire::FireList.empty());

    // Every flammable neighbour, across the chunk border too, gets its own draw.
    AddChunk(-10, 0);
    Fill(0, 3, 3, MakeRef<BlockWood>());
    // This neighbour lies in the chunk at origin -10, so lighting it requires a lookup through the
    // world.
    Fill(-1, 3, 3, MakeRef<BlockBark>());
    Fill(1, 3, 3, MakeRef<BlockLeaves>());
    Fill(0, 4, 3, MakeRef<BlockWood>());
    int lit = 0, tries = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        engine::Random::InitState(seed);
        Terrain::IgniteNeighbours({0, 3, 3}, &chunk);
        for (WorldPos p : {WorldPos(-1, 3, 3), WorldPos(1, 3, 3), WorldPos(0, 4, 3)}) {
            ++tries;
            BlockRef block = world->GetBlock(p);
            if (auto* fire = dynamic_cast<BlockFire*>(block.get())) {
                ++lit;
                // Put the covered block back for the next round.
                world->SetBlock(p.x, p.y, p.z, fire->overrideBlock);
            }
        }
        // Restoring the blocks does not empty the list here, so it is cleared each round; this
        // also leaves it empty for the null chunk check at the end.
        BlockFire::FireList.clear();
    }
    // 31 chances in 100 for each.
    EXPECT_GT(lit, tries * 22 / 100);
    EXPECT_LT(lit, tries * 40 / 100);

    // Nothing happens without a chunk.
    Terrain::IgniteNeighbours({0, 3, 3}, nullptr);
    EXPECT_TRUE(BlockFire::FireList.empty());
}

namespace {

// Records, in a shared log, when a fire asks it whether it burns; it never does.
class Neighbour : public BlockWood {
public:
    // All neighbours append to one log, so the order of calls between different blocks is kept.
    // Only the pointer to the name is stored, so the text must outlive the block.
    Neighbour(std::vector<const char*>& log, const char* name) : log_(log), name_(name) {}
    bool IsFlammable() override {
        log_.push_back(name_);
        // Answering false keeps the fire from replacing the block, so asking has no effect on the
        // cells visited later.
        return false;
    }

private:
    std::vector<const char*>& log_;
    const char* name_;
};

} // namespace

TEST_F(WorldTest, IgniteNeighboursAsksInAxisOrderAndNeverTheBottomLayer) {
    Chunk& chunk = AddChunk(0, 0);
    // Without this chunk the Fill at x = -1 would be dropped and "x-1" could never be logged.
    AddChunk(-10, 0);
    std::vector<const char*> asked;
    // Around (0, 1, 5): the west neighbour lies in the next chunk, the one below on y = 0.
    const std::pair<WorldPos, const char*> around[] = {
        {{-1, 1, 5}, "x-1"}, {{1, 1, 5}, "x+1"}, {{0, 0, 5}, "y-1"},
        {{0, 2, 5}, "y+1"},  {{0, 1, 4}, "z-1"}, {{0, 1, 6}, "z+1"},
    };
    for (const auto& [at, name] : around)
        Fill(at.x, at.y, at.z, MakeRef<Neighbour>(asked, name));
    Terrain::IgniteNeighbours({0, 1, 5}, &chunk);
    // The names are converted to strings so that text is compared, not addresses. "y-1" was placed
    // but is absent here because it lies on layer 0.
    EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.end()),
              (std::vector<std::string>{"x-1", "x+1", "y+1", "z-1", "z+1"}));
}
