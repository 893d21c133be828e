#pragma once

#include "blocks/SpawnedObject.h"
#include "engine/core/Object.h"
#include "world/Block.h"
#include "world/WorldPos.h"

#include <cstdint>
#include <vector>

// A fire covering a flammable block: it keeps the covered block's look, mesh and collision,
// shows flames, spreads to flammable neighbours once a second and after three seconds leaves air,
// or water at or below the water line. The fire owns the block it covers.
class BlockFire : public Block {
public:
    static constexpr float timeTillDestroyed = 3.0f;
    static constexpr float timeTillIgnite = 1.0f;

    // Every live fire in creation order. A fire is listed from its construction until its
    // OnDestroy, and the list keeps it alive that long: a fire whose chunk was unloaded stays
    // listed and keeps cycling, without a chunk to act on.
    static std::vector<Ref<BlockFire>> FireList;

    explicit BlockFire(BlockRef covered);

    // Advances every live fire once; the game runs it after all other per-frame work.
    static void OnUpdate(float deltaTime);
    // True when the fire tried to burn out this step.
    bool AdvanceFire(float deltaTime);

    // Stored with the fire.
    BlockRef overrideBlock;
    std::int32_t yRot = 0;

    bool IsWater() override;
    bool IsTransparent() override;
    bool ShouldCollide() override;
    bool IsGrass() override;
    bool IsFlammable() override;
    MeshData* FaceDataUp(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    MeshData* FaceDataDown(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    MeshData* FaceDataNorth(RuVoxel::Chunk* chunk, int x, int y, int z,
                            MeshData* meshData) override;
    MeshData* FaceDataEast(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    MeshData* FaceDataSouth(RuVoxel::Chunk* chunk, int x, int y, int z,
                            MeshData* meshData) override;
    MeshData* FaceDataWest(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    MeshData* BlockData(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) override;
    std::array<glm::vec2, 4> FaceUVs(Direction direction) override;
    bool IsSolid(Direction direction) override;
    Tile TexturePosition(Direction direction) override;
    void OnDestroy() override;

    engine::GameObject* fireObject() const { return flames_.holder(); }
    RuVoxel::Chunk* chunk() const { return chunk_.get(); }
    const WorldPos& worldPos() const { return worldPos_; }
    float destroyCount() const { return destroyCount_; }
    float igniteCount() const { return igniteCount_; }

private:
    void SpawnFlames(RuVoxel::Chunk& chunk, int x, int y, int z);

    SpawnedObject flames_;
    engine::Weak<RuVoxel::Chunk> chunk_; // recorded at the first meshing
    WorldPos worldPos_;
    float destroyCount_ = 0.0f;
    float igniteCount_ = 0.0f;
};
