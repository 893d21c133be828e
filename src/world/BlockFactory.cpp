/*
 * Maps a block type to a new block object by three lookups tried in turn: a switch for
 * individually listed kinds, arithmetic for the colour cubes, and arithmetic for the patterned
 * runs. A lookup that does not know the type returns null and so passes it on; what none of them
 * knows becomes air. The arithmetic lookups derive the atlas cell from the distance between
 * enumerators, so the order and adjacency of those BlockType members must not change without
 * changing the code here.
 */
#include "world/BlockFactory.h"

#include "blocks/BlockDoor.h"
#include "blocks/BlockFence.h"
#include "blocks/BlockHalfRoof.h"
#include "blocks/BlockLadder.h"
#include "blocks/BlockPoop.h"
#include "blocks/BlockRainbow.h"
#include "blocks/BlockStairs.h"
#include "blocks/BlockTorch.h"
#include "blocks/BlockTorchWall.h"
#include "blocks/BlockTrapdoor.h"
#include "blocks/BlockWater.h"
#include "blocks/CubeBlocks.h"
#include "blocks/PlantBlocks.h"
#include "blocks/StartTileBlocks.h"
#include "world/BlockAir.h"

namespace {

using T = BlockType;

int Value(BlockType type) {
    return static_cast<int>(type);
}

template <typename Kind>
BlockRef Make() {
    return MakeRef<Kind>();
}

// For classes that take their first atlas cell, as column and row, in the constructor.
template <typename Kind>
BlockRef MakeAt(int x, int y) {
    return MakeRef<Kind>(x, y);
}

// Metal, brick and base colours: one column of three rows per colour. The first six colours
// start at (6, 1); the other five at (12, 0).
BlockRef ColourCube(BlockType type) {
    // Each entry is the first of three consecutive enumerators: metal, brick, base. The position
    // in this list, not the enumerator's value, picks the colour's place in the atlas.
    static constexpr BlockType kFirst[] = {T::MetalSilver, T::MetalPink,   T::MetalRed,
                                           T::MetalOrange, T::MetalYellow, T::MetalGreen,
                                           T::MetalBlue,   T::MetalIndigo, T::MetalPurple,
                                           T::MetalPeach,  T::MetalBrown};
    for (int colour = 0; colour < 11; ++colour) {
        int offset = Value(type) - Value(kFirst[colour]);
        // Not one of this colour's three members; try the next colour.
        if (offset < 0 || offset > 2)
            continue;
        int column = colour < 6 ? 6 : 12;
        // The type one past MetalRed has colour 2 and offset 1, giving column 6 and row 1 + 2 * 3
        // + 1 = 8. The type two past MetalPurple has colour 8 and offset 2, giving column 12 and
        // row (8 - 6) * 3 + 2 = 8. The first group fills rows 1 to 18, the second rows 0 to 14.
        int row = colour < 6 ? 1 + colour * 3 + offset : (colour - 6) * 3 + offset;
        if (offset == 0)
            return MakeAt<BlockMetal>(column, row);
        if (offset == 1)
            return MakeAt<BlockBrick>(column, row);
        return MakeAt<BlockBase>(column, row);
    }
    return nullptr;
}

// Runs of start-tile kinds whose cells step down one column: first member, class, first cell.
BlockRef PatternCube(BlockType type) {
    int v = Value(type);
    // Both ends of the range are included.
    auto in = [v](BlockType first, BlockType last) {
        return v >= Value(first) && v <= Value(last);
    };
    if (in(T::WoolBlack, T::WoolBlue))
        return MakeAt<BlockBase>(24, 12 + v - Value(T::WoolBlack));
    // The row is the start row plus the distance from the first member: CrosshatchWhite itself
    // gets row 9, the type two after it row 11.
    if (in(T::CrosshatchWhite, T::CrosshatchBurgundy))
        return MakeAt<BlockBase>(30, 9 + v - Value(T::CrosshatchWhite));
    if (in(T::SparkleRed, T::SparkleBlack))
        return MakeAt<BlockSparkle>(36, v - Value(T::SparkleRed));
    if (in(T::GemGreen, T::GemOrange))
        return MakeAt<BlockGem>(42, v - Value(T::GemGreen));
    // Shares column 42 with the gems and starts at row 8, so the gem run may have at most eight
    // members before the two overlap.
    if (in(T::ScaleBlack, T::ScaleGreen))
        return MakeAt<BlockScale>(42, 8 + v - Value(T::ScaleBlack));
    return nullptr;
}

// The field belongs to BlockWater, so it is set through the typed reference before that is
// returned as a plain BlockRef.
BlockRef WaterBlock() {
    auto water = MakeRef<BlockWater>();
    water->waterHeightMod = -0.2f;
    return water;
}

// Runs first, so a type listed here never reaches the arithmetic lookups, even if its value lies
// inside one of their ranges.
BlockRef NamedKind(BlockType type) {
    switch (type) {
    case T::Leaves:
        return Make<BlockLeaves>();
    case T::Bark:
        return Make<BlockBark>();
    case T::GrassPlant:
        return Make<BlockCrabGrass>();
    case T::FlowerPlant:
        return Make<BlockFlower>();
    case T::GrassBlock:
        return Make<BlockGrass>();
    case T::Sand:
        return Make<BlockSand>();
    case T::Torch:
        return Make<BlockTorch>();
    case T::Fence:
        return Make<BlockFence>();
    case T::Stone:
        // The class name differs from the type name here; a change to the look of Stone belongs in
        // BlockSnow.
        return Make<BlockSnow>();
    case T::Glass:
        return Make<BlockGlass>();
    case T::Door:
        return Make<BlockDoor>();
    case T::Trapdoor:
        return Make<BlockTrapdoor>();
    case T::Fairy:
        return Make<BlockFairyFlower>();
    case T::Rainbow:
        return Make<BlockRainbow>();
    case T::Stairs:
        return Make<BlockStairs>();
    case T::Ladder:
        return Make<BlockLadder>();
    case T::Poop:
        return Make<BlockPoop>();
    case T::HalfRoof:
        return Make<BlockHalfRoof>();
    case T::Roof:
        return Make<BlockRoof>();
    case T::AutumLeaves:
        return Make<BlockAutumLeaves>();
    case T::SandBrick:
        return Make<BlockSandBrick>();
    case T::SandCobble:
        return Make<BlockSandCobble>();
    case T::Wood:
        return Make<BlockWood>();
    case T::StoneCobble:
        return Make<BlockStoneCobble>();
    case T::StoneBrick:
        return Make<BlockStoneBrick>();
    case T::Crate:
        return Make<BlockCrate>();
    case T::DoorBlue:
        return Make<BlockDoorBlue>();
    case T::DoorGreen:
        return Make<BlockDoorGreen>();
    case T::DoorYellow:
        return Make<BlockDoorYellow>();
    case T::DoorPink:
        return Make<BlockDoorPink>();
    case T::DoorPurple:
        return Make<BlockDoorPurple>();
    case T::Daffodil:
        return Make<BlockDaffodil>();
    case T::Wheat:
        return Make<BlockWheat>();
    case T::Daisy:
        return Make<BlockDaisy>();
    case T::Bluebell:
        return Make<BlockBluebell>();
    case T::Corn:
        return Make<BlockCorn>();
    case T::Rose:
        return Make<BlockRose>();
    case T::MulticolourHor:
        // The two multicolour kinds use rows 15 and 16 of column 12, directly below the last
        // colour cube, which ends at row 14.
        return MakeAt<BlockBrick>(12, 15);
    case T::MulticolourVer:
        return MakeAt<BlockBase>(12, 16);
    case T::Seaweed:
        return Make<BlockSeaweed>();
    case T::SeaweedSeahorse:
        return Make<BlockSeaweedSeahorse>();
    case T::SeaweedFish:
        return Make<BlockSeaweedFish>();
    case T::Water:
        return WaterBlock();
    case T::WallTorch:
        return Make<BlockTorchWall>();
    case T::Lava:
        return Make<BlockLava>();
    case T::Obsidian:
        return Make<BlockObsidian>();
    case T::Gravel:
        return Make<BlockGravel>();
    case T::GravelGrass:
        return Make<BlockGravelGrass>();
    default:
        // Null means "not listed here", not a failure; CreateBlock then tries the next lookup.
        return nullptr;
    }
}

} // namespace

BlockRef CreateBlock(BlockType type) {
    if (BlockRef block = NamedKind(type))
        return block;
    if (BlockRef block = ColourCube(type))
        return block;
    if (BlockRef block = PatternCube(type))
        return block;
    // The fallback keeps the result non-null, so callers can use it without a check, but an
    // unknown type gives no warning.
    return MakeRef<BlockAir>();
}
