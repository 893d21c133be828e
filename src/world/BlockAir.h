#pragma once

#include "world/Block.h"

// The empty block: what digging writes and what reads of unloaded positions return. It draws
// nothing and hides nothing, so the faces next to it are drawn.
class BlockAir : public Block {
public:
    MeshData* BlockData(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    bool IsSolid(Direction direction) override;
    bool IsFlammable() override;
};
