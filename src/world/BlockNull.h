#pragma once

#include "world/Block.h"

// Draws nothing but stays solid, so it hides its neighbours' faces without showing itself.
// Nothing in the game creates one; stored worlds may contain it.
class BlockNull : public Block {
public:
    MeshData* BlockData(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
};
