#pragma once

#include "blocks/SpawnedObject.h"
#include "world/Block.h"

#include <cstdint>

// A ladder against the wall the player faced when placing it: an empty cell of the no-walk mesh
// (targeting hits it, the player walks through) carrying the ladder model, whose collider on
// the ladder layer is what the player climbs.
class BlockLadder : public Block {
public:
    BlockLadder();

    // Stored with the block.
    std::int32_t yRot = 0;

    bool IsTransparent() override;
    bool ShouldCollide() override;
    bool IsSolid(Direction direction) override;
    bool IsFlammable() override;
    Tile TexturePosition(Direction direction) override;
    // The culled cube faces, also at the bottom layer, then the model on first meshing.
    MeshData* BlockData(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    void OnDestroy() override;

    engine::GameObject* holder() const { return ladder_.holder(); }

private:
    SpawnedObject ladder_;
};
