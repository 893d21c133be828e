#pragma once

#include "blocks/SpawnedObject.h"
#include "world/Block.h"

#include <cstdint>

// A hatch lying in its cell, turned the way the player looked when placing it: an empty cell of
// the no-walk mesh carrying the trapdoor model. The model is made with the up face, so a
// trapdoor whose cell above is covered shows none.
class BlockTrapdoor : public Block {
public:
    BlockTrapdoor();

    // Stored with the block.
    std::int32_t yRot = 0;

    bool IsTransparent() override;
    bool ShouldCollide() override;
    bool IsSolid(Direction direction) override;
    bool IsFlammable() override;
    Tile TexturePosition(Direction direction) override;
    MeshData* FaceDataUp(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    void OnDestroy() override;

    engine::GameObject* holder() const { return trapdoor_.holder(); }

private:
    SpawnedObject trapdoor_;
};
