#pragma once

#include "world/Block.h"

// Still water: only a lowered surface in the chunk's water mesh, without collision. Water does
// not flow.
class BlockWater : public Block {
public:
    BlockWater() = default;

    // Stored with the block: how far the surface sits below the top of the cell.
    float waterHeightMod = -0.2f;

    bool IsWater() override;
    bool IsSolid(Direction direction) override;
    Tile TexturePosition(Direction direction) override;
    MeshData* BlockData(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
};
