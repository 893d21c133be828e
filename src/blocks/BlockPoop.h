#pragma once

#include "blocks/SpawnedObject.h"
#include "world/Block.h"

// A creature's dropping: a non-colliding cell in the no-walk mesh that carries a model.
class BlockPoop : public Block {
public:
    bool IsTransparent() override;
    bool ShouldCollide() override;
    bool IsSolid(Direction direction) override;
    Tile TexturePosition(Direction direction) override;
    MeshData* BlockData(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    void OnDestroy() override;

    engine::GameObject* model() const { return model_.holder(); }

private:
    SpawnedObject model_;
};
