/*
 * Checks the cube block kinds against one table of expected answers, then checks how they hide
 * each other's faces in a chunk. Each table row carries a factory, the kind's first atlas cell and
 * its flags. The first test walks the table, the second looks at kinds that are given their cell
 * when built, and the last meshes neighbouring blocks and counts the quads. A new cube kind is
 * covered by adding a row.
 */
#include "blocks/CubeBlocks.h"

#include "blocks/StartTileBlocks.h"
#include "world/WorldFixture.h"

#include <functional>
#include <memory>
#include <string>

namespace {

struct Kind {
    std::string name;
    // A factory rather than a finished block, so that each use gets a new block in its initial
    // state.
    std::function<BlockRef()> make;
    // The cell of the up face; the other five faces follow it along the same row.
    Tile first;
    bool flammable;
    bool solid;
    bool transparent;
};

// Returns a function that builds a T from the given arguments. They are captured by copy because
// the function outlives this call: Maker<BlockMetal>(6, 1) makes a new BlockMetal(6, 1) each time
// it is run.
template <typename T, typename... Args>
std::function<BlockRef()> Maker(Args... args) {
    return [=] {
        return BlockRef(MakeRef<T>(args...));
    };
}

const std::vector<Kind>& Kinds() {
    // Built on first use and then shared. First cells need not be unique: GravelGrass and
    // SnowGrass both start at {0, 13}, Lava and LavaSmoke at {42, 6}.
    static const std::vector<Kind> kinds = {
        {"Glass", Maker<BlockGlass>(), {0, 1}, false, false, true},
        {"Grass", Maker<BlockGrass>(), {0, 2}, false, true, false},
        {"Leaves", Maker<BlockLeaves>(), {0, 3}, true, false, false},
        {"Wood", Maker<BlockWood>(), {0, 4}, true, true, false},
        {"Sand", Maker<BlockSand>(), {0, 5}, false, true, false},
        {"Snow", Maker<BlockSnow>(), {0, 6}, false, true, false},
        {"Gravel", Maker<BlockGravel>(), {0, 7}, false, true, false},
        {"Roof", Maker<BlockRoof>(), {0, 8}, false, true, false},
        {"Bark", Maker<BlockBark>(), {0, 9}, true, true, false},
        {"SandBrick", Maker<BlockSandBrick>(), {0, 10}, false, true, false},
        {"SandCobble", Maker<BlockSandCobble>(), {0, 11}, false, true, false},
        {"RockyEarth", Maker<BlockRockyEarth>(), {0, 12}, false, true, false},
        {"GravelGrass", Maker<BlockGravelGrass>(), {0, 13}, false, true, false},
        {"SnowGrass", Maker<BlockSnowGrass>(), {0, 13}, false, true, false},
        {"AutumLeaves", Maker<BlockAutumLeaves>(), {0, 15}, true, false, false},
        {"StoneCobble", Maker<BlockStoneCobble>(), {0, 16}, false, true, false},
        {"StoneBrick", Maker<BlockStoneBrick>(), {0, 19}, false, true, false},
        {"Crate", Maker<BlockCrate>(), {6, 0}, true, true, false},
        {"Lava", Maker<BlockLava>(), {42, 6}, false, true, false},
        {"LavaSmoke", Maker<BlockLavaSmoke>(), {42, 6}, false, true, false},
        {"Obsidian", Maker<BlockObsidian>(), {42, 7}, false, true, false},
        {"Metal", Maker<BlockMetal>(6, 1), {6, 1}, false, true, false},
        {"Brick", Maker<BlockBrick>(12, 15), {12, 15}, false, true, false},
        {"Base", Maker<BlockBase>(6, 3), {6, 3}, true, true, false},
        {"Sparkle", Maker<BlockSparkle>(36, 4), {36, 4}, false, true, false},
        {"Scale", Maker<BlockScale>(42, 9), {42, 9}, false, true, false},
        {"Gem", Maker<BlockGem>(42, 2), {42, 2}, false, false, true},
        {"Wool", Maker<BlockWool>(24, 13), {24, 13}, true, true, false},
        {"Crosshatch", Maker<BlockCrosshatch>(30, 11), {30, 11}, true, true, false},
        {"Multicolour", Maker<BlockMulticolour>(12, 16), {12, 16}, false, true, false},
    };
    return kinds;
}

} // namespace

using CubeMeshTest = WorldTest;

TEST(CubeBlocksTest, EachKindNamesSixCellsAlongItsRowAndAnswersItsTable) {
    // Steps to the right of the first cell for each face. Metal starts at {6, 1}, so its south
    // face, at offset 4, is {10, 1}.
    const std::pair<Direction, int> faces[] = {{Direction::up, 0},    {Direction::down, 1},
                                               {Direction::north, 2}, {Direction::east, 3},
                                               {Direction::south, 4}, {Direction::west, 5}};
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        BlockRef block = kind.make();
        for (auto [direction, offset] : faces)
            EXPECT_EQ(block->TexturePosition(direction),
                      (Tile{kind.first.x + offset, kind.first.y}));
        // The six directions are 0 to 5, so 6 is no face at all, and the answer falls back to cell
        // {0, 0}.
        EXPECT_EQ(block->TexturePosition(static_cast<Direction>(6)), (Tile{0, 0}));
        EXPECT_EQ(block->IsFlammable(), kind.flammable);
        // Solidity is sampled on one side face and the bottom, which must agree for a cube.
        EXPECT_EQ(block->IsSolid(Direction::north), kind.solid);
        EXPECT_EQ(block->IsSolid(Direction::down), kind.solid);
        EXPECT_EQ(block->IsTransparent(), kind.transparent);
        // Holds for each row, even for glass and leaves: not being solid affects which faces are
        // drawn, not whether the block collides.
        EXPECT_TRUE(block->ShouldCollide());
        EXPECT_FALSE(block->IsGrass());
        EXPECT_FALSE(block->IsWater());
        // A newly made block starts out marked as changed.
        EXPECT_TRUE(block->changed);
    }
}

TEST(CubeBlocksTest, StartTileCubesKeepTheirCellsInTheirStoredFields) {
    BlockBase base(6, 3);
    EXPECT_EQ(base.TexturePosition(Direction::up), (Tile{6, 3}));
    // North is offset 2, so 6 + 2 = 8; west below is offset 5, so 6 + 5 = 11.
    EXPECT_EQ(base.TexturePosition(Direction::north), (Tile{8, 3}));
    EXPECT_EQ(base.TexturePosition(Direction::west), (Tile{11, 3}));
    // A stored wool block draws like the wool member the catalogue builds as a base block.
    BlockWool wool(24, 13);
    // Same start cell as the wool block, so the texture coordinates must be equal on all six faces
    // although the types differ.
    BlockBase woolRed(24, 13);
    for (int d = 0; d < 6; ++d)
        EXPECT_EQ(wool.FaceUVs(static_cast<Direction>(d)),
                  woolRed.FaceUVs(static_cast<Direction>(d)));
}

// A face is left out only when the neighbour touching it is solid, so two glass blocks side by
// side keep all their faces.
TEST_F(CubeMeshTest, NonSolidCubesShowTheirTouchingFacesAndSolidOnesHideThem) {
    RuVoxel::Chunk& chunk = AddChunk(0, 0);
    Fill(2, 5, 2, MakeRef<BlockGlass>());
    Fill(3, 5, 2, MakeRef<BlockGlass>());
    EXPECT_EQ(QuadsOf(chunk, 2, 5, 2), 6u);
    EXPECT_EQ(QuadsOf(chunk, 3, 5, 2), 6u);

    // Placed four cells along z from the first pair, so the pairs do not touch and cannot affect
    // each other's counts.
    Fill(2, 5, 6, MakeRef<BlockGlass>());
    Fill(3, 5, 6, MakeRef<BlockSnow>());
    EXPECT_EQ(QuadsOf(chunk, 2, 5, 6), 5u); // stone hides the glass face towards it
    EXPECT_EQ(QuadsOf(chunk, 3, 5, 6), 6u); // glass hides nothing of the stone

    // Leaves are neither solid nor transparent in the table, which shows that hiding a face
    // depends on the neighbour's solidity, not on its transparency.
    Fill(6, 5, 6, MakeRef<BlockLeaves>());
    Fill(6, 6, 6, MakeRef<BlockLeaves>());
    EXPECT_EQ(QuadsOf(chunk, 6, 5, 6), 6u);
}
