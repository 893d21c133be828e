#pragma once

#include "blocks/SpawnedObject.h"
#include "world/Block.h"

#include <cstdint>

// A torch on the wall the player faced when placing it: an empty cell of the no-walk mesh
// carrying the wall-torch model with a point light.
class BlockTorchWall : public Block {
public:
    static constexpr float lightIntensity = 2.0f;
    static constexpr float lightRange = 9.0f;

    BlockTorchWall();

    // Stored with the block.
    std::int32_t yRot = 0;

    bool IsTransparent() override;
    bool ShouldCollide() override;
    bool IsSolid(Direction direction) override;
    Tile TexturePosition(Direction direction) override;
    // The culled cube faces, also at the bottom layer, then the model on first meshing.
    MeshData* BlockData(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    void OnDestroy() override;

    engine::GameObject* holder() const { return torch_.holder(); }

private:
    SpawnedObject torch_;
};
