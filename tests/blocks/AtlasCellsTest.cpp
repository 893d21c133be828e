/*
 * Generates the block atlas image once and inspects its pixels at the cells that block kinds
 * report through TexturePosition. The tests divide the kinds by the alpha they need: solid for
 * cubes, mixed for plants, partly clear for glassy kinds and fully clear for kinds that carry a
 * model. Blocks are made directly, so no world or chunk is involved. Moving a kind to another cell
 * or redrawing a cell can break the match these tests guard.
 */
#include "blocks/BlockPoop.h"
#include "blocks/BlockRainbow.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "blocks/StartTileBlocks.h"
#include "engine/render/atlas/AtlasLayout.h"
#include "engine/render/atlas/BlockAtlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The block kinds and the generated atlas must agree: every cell a kind draws with has a picture
// of the right sort.
namespace {

using engine::atlas::kCellPixels;

// Pixels with an alpha between 0 and 255 fall in neither count, so the two may add up to less than
// the whole cell.
struct CellStats {
    int transparent = 0;
    int opaque = 0;
};

CellStats Stats(const engine::Image& atlas, Tile cell) {
    CellStats stats;
    for (int y = 0; y < kCellPixels; ++y)
        for (int x = 0; x < kCellPixels; ++x) {
            // Cell coordinates count whole cells from the image's origin, so cell {6, 3} starts at
            // pixel (6 * kCellPixels, 3 * kCellPixels).
            auto a = atlas.At(cell.x * kCellPixels + x, cell.y * kCellPixels + y).a;
            stats.transparent += a == 0 ? 1 : 0;
            stats.opaque += a == 255 ? 1 : 0;
        }
    return stats;
}

// Compares two cells pixel by pixel and stops at the first difference; a cell always matches
// itself.
bool SamePicture(const engine::Image& atlas, Tile a, Tile b) {
    for (int y = 0; y < kCellPixels; ++y)
        for (int x = 0; x < kCellPixels; ++x)
            if (!(atlas.At(a.x * kCellPixels + x, a.y * kCellPixels + y) ==
                  atlas.At(b.x * kCellPixels + x, b.y * kCellPixels + y)))
                return false;
    return true;
}

// Built on the first call and kept until the program ends, since the tests read it many times and
// generating it for each lookup would be wasted work.
const engine::Image& Atlas() {
    static const engine::Image atlas = engine::atlas::BuildBlockAtlasImage();
    return atlas;
}

const Direction kSides[] = {Direction::up,   Direction::down,  Direction::north,
                            Direction::east, Direction::south, Direction::west};

} // namespace

TEST(AtlasCellsTest, OpaqueCubesDrawWithFullyOpaquePicturesOfTheirOwn) {
    const std::vector<std::pair<std::string, BlockRef>> kinds = {
        {"Grass", MakeRef<BlockGrass>()},
        {"Leaves", MakeRef<BlockLeaves>()},
        {"Wood", MakeRef<BlockWood>()},
        {"Sand", MakeRef<BlockSand>()},
        {"Snow", MakeRef<BlockSnow>()},
        {"Gravel", MakeRef<BlockGravel>()},
        {"Roof", MakeRef<BlockRoof>()},
        {"Bark", MakeRef<BlockBark>()},
        {"SandBrick", MakeRef<BlockSandBrick>()},
        {"SandCobble", MakeRef<BlockSandCobble>()},
        {"RockyEarth", MakeRef<BlockRockyEarth>()},
        {"GravelGrass", MakeRef<BlockGravelGrass>()},
        {"AutumLeaves", MakeRef<BlockAutumLeaves>()},
        {"StoneCobble", MakeRef<BlockStoneCobble>()},
        {"StoneBrick", MakeRef<BlockStoneBrick>()},
        {"Crate", MakeRef<BlockCrate>()},
        {"Lava", MakeRef<BlockLava>()},
        {"Obsidian", MakeRef<BlockObsidian>()},
        {"MetalSilver", MakeRef<BlockMetal>(6, 1)},
        {"BrickBrown", MakeRef<BlockBrick>(12, 13)},
        {"BaseBlue", MakeRef<BlockBase>(12, 2)},
        {"MulticolourHor", MakeRef<BlockBrick>(12, 15)},
        {"MulticolourVer", MakeRef<BlockBase>(12, 16)},
        {"WoolBlue", MakeRef<BlockBase>(24, 16)},
        {"CrosshatchBurgundy", MakeRef<BlockBase>(30, 18)},
        {"SparkleBlack", MakeRef<BlockSparkle>(36, 8)},
        {"ScaleGreen", MakeRef<BlockScale>(42, 12)},
    };
    // Stands for a cell without a picture of its own. If such a cell were opaque it would pass the
    // alpha count, so each kind is also compared with it.
    const Tile unused{59, 59};
    for (const auto& [name, block] : kinds) {
        SCOPED_TRACE(name);
        for (Direction d : kSides) {
            Tile cell = block->TexturePosition(d);
            // The count has to equal the full cell area, so a single pixel below alpha 255 on any
            // face fails the kind.
            EXPECT_EQ(Stats(Atlas(), cell).opaque, kCellPixels * kCellPixels)
                << cell.x << ", " << cell.y;
        }
        // Only the top face is compared with the unused cell; the alpha check above covers all
        // six.
        EXPECT_FALSE(SamePicture(Atlas(), block->TexturePosition(Direction::up), unused));
    }
    // Neighbouring kinds look different.
    EXPECT_FALSE(SamePicture(Atlas(), {0, 2}, {0, 5}));   // grass, sand
    EXPECT_FALSE(SamePicture(Atlas(), {6, 3}, {6, 6}));   // silver and pink base
    EXPECT_FALSE(SamePicture(Atlas(), {42, 0}, {42, 1})); // green and purple gems
}

TEST(AtlasCellsTest, PlantsAndClearKindsHaveSeeThroughPictures) {
    const std::vector<std::pair<std::string, BlockRef>> kinds = {
        {"CrabGrass", MakeRef<BlockCrabGrass>()}, {"Flower", MakeRef<BlockFlower>()},
        {"Seaweed", MakeRef<BlockSeaweed>()},     {"Daffodil", MakeRef<BlockDaffodil>()},
        {"Wheat", MakeRef<BlockWheat>()},         {"Daisy", MakeRef<BlockDaisy>()},
        {"Bluebell", MakeRef<BlockBluebell>()},   {"Corn", MakeRef<BlockCorn>()},
        {"Rose", MakeRef<BlockRose>()},
    };
    for (const auto& [name, block] : kinds) {
        SCOPED_TRACE(name);
        // One face is enough for this check, and north is the one sampled.
        CellStats stats = Stats(Atlas(), block->TexturePosition(Direction::north));
        // Both sorts must be present: clear pixels around the plant, so that it doesn't look like
        // a solid square, and opaque ones that form the plant itself.
        EXPECT_GT(stats.transparent, 0);
        EXPECT_GT(stats.opaque, 0);
    }
    for (Tile glassy : {Tile{0, 1}, Tile{42, 0}, Tile{42, 5}}) {
        CellStats stats = Stats(Atlas(), glassy);
        // One pixel below full opacity is enough, so a tinted pane with no fully clear pixel
        // passes as well.
        EXPECT_LT(stats.opaque, kCellPixels * kCellPixels) << glassy.x << ", " << glassy.y;
    }
}

// These blocks still produce cube faces in the mesh, so the faces have to be invisible or they
// would cover the model inside.
TEST(AtlasCellsTest, ModelCarryingKindsDrawWithFullyTransparentCells) {
    BlockRef kinds[] = {MakeRef<BlockPoop>(), MakeRef<BlockRainbow>()};
    for (const BlockRef& block : kinds)
        for (Direction d : kSides) {
            Tile cell = block->TexturePosition(d);
            // The layout's own answer and the generated pixels are checked separately, so that the
            // two cannot drift apart.
            EXPECT_TRUE(engine::atlas::IsBlankCell(cell.x, cell.y));
            EXPECT_EQ(Stats(Atlas(), cell).transparent, kCellPixels * kCellPixels);
        }
}
