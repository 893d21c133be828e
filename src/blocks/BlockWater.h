#pragma once

#include "world/Block.h"

#include <glm/vec4.hpp>

// Still water: only a lowered surface in the chunk's water mesh, without collision. Water does
// not flow. Each corner of the surface is tinted by the depth of water below it, so the floor
// shows through by the shore and open water turns deep blue.
class BlockWater : public Block {
public:
    BlockWater() = default;

    // Stored with the block: how far the surface sits below the top of the cell.
    float waterHeightMod = -0.2f;

    bool IsWater() override;
    bool IsSolid(Direction direction) override;
    Tile TexturePosition(Direction direction) override;
    MeshData* BlockData(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;

    // Depths are counted in water cells, down from the surface cell; past this the sea is deep.
    static constexpr int deepWater = 6;
    // Tint and opacity of a surface over `depth` cells of water: clear turquoise at the shore
    // (0), deep blue from `deepWater` on.
    static glm::vec4 DepthColour(float depth);
};
