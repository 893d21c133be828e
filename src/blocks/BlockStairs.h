#pragma once

#include "world/Block.h"
#include "world/WorldPos.h"

#include <cstdint>

// A three-step staircase that climbs away from the player who placed it. Unrotated the steps
// climb towards north (+z); `yRot` turns the whole shape about the block centre. Every tread,
// riser and side strip shows a whole atlas cell. It collides, and hides none of its neighbours.
class Staircase : public Block {
public:
    // Stored with the block. `pos` is stored but nothing sets it.
    WorldPos pos;
    std::int32_t yRot = 0;
    float thirdVoxSize = 1.0f / 3.0f;

    bool IsSolid(Direction direction) override;
    bool IsFlammable() override;
    Tile TexturePosition(Direction direction) override;
    MeshData* BlockData(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    // The three treads.
    MeshData* FaceDataUp(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    // The back.
    MeshData* FaceDataNorth(RuVoxel::Chunk* chunk, int x, int y, int z,
                            MeshData* meshData) override;
    MeshData* FaceDataEast(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    // The three risers.
    MeshData* FaceDataSouth(RuVoxel::Chunk* chunk, int x, int y, int z,
                            MeshData* meshData) override;
    MeshData* FaceDataWest(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;

    // `point` relative to the block centre, turned by `yRot` with the cache as it stands.
    glm::vec3 Rotate(const glm::vec3& point) const;

protected:
    explicit Staircase(Tile firstCell);

private:
    void RefreshRotation();
    // Appends one quad given relative to the centre in the unrotated frame.
    MeshData* AppendStep(Direction direction, int x, int y, int z,
                         const std::array<glm::vec3, 4>& corners, MeshData* meshData);

    Tile firstCell_;
    // Cosine and sine of `yRot`, refreshed at the start of every BlockData.
    float cos_ = 1.0f;
    float sin_ = 0.0f;
};

class BlockStairs : public Staircase {
public:
    BlockStairs();
};
