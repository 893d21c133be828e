#pragma once

#include "blocks/SpawnedObject.h"
#include "world/Block.h"

#include <cstdint>

// A rainbow: a non-colliding cell in the no-walk mesh carrying a model that faces the way the
// player looked when placing it. The model shows only while the cell above is open.
class BlockRainbow : public Block {
public:
    BlockRainbow();

    // Stored with the block.
    std::int32_t yRot = 0;

    bool IsTransparent() override;
    bool ShouldCollide() override;
    bool IsSolid(Direction direction) override;
    Tile TexturePosition(Direction direction) override;
    MeshData* FaceDataUp(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    void OnDestroy() override;

    engine::GameObject* model() const { return model_.holder(); }

private:
    SpawnedObject model_;
};
