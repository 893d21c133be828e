#pragma once

#include "world/Block.h"

#include <cstdint>
#include <vector>

class BlockObj;

// A small box of blocks (a tree, a tuft of plants) that the terrain generator stamps into chunks.
// Both arrays are flat, indexed by CalcIndex.
struct Structure {
    std::int32_t width = 5;
    std::int32_t height = 5;
    std::int32_t depth = 5;
    std::vector<BlockObj*> voxels; // catalogue entries, owned by the scene
    std::vector<BlockRef> blocks;

    constexpr int CalcIndex(int x, int y, int z) const { return x + width * (y + z * height); }
};
