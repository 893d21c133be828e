#pragma once

#include "blocks/SpawnedObject.h"
#include "world/Block.h"

// A standing torch: a post 0.2 wide in the solid mesh, hiding none of its neighbours, with a
// flame and a point light at its top while its top is open.
class BlockTorch : public Block {
public:
    static constexpr float lightIntensity = 2.0f;
    static constexpr float lightRange = 9.0f;

    BlockTorch();

    bool IsSolid(Direction direction) override;
    Tile TexturePosition(Direction direction) override;
    MeshData* FaceDataUp(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    void OnDestroy() override;

    engine::GameObject* lightObject() const { return light_.holder(); }

private:
    SpawnedObject light_;
};
