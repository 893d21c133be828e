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

    // Spreads and burn-outs one clock step may carry out; fires due beyond it wait for the next
    // frame, so a field of fires lit together spreads its work over a few frames instead of
    // stalling one.
    static constexpr int actionsPerFrame = 800;

    // Every live fire in creation order, and the list keeps it alive. A fire joins when it is
    // made and leaves as soon as its clock finds it is no longer the block of its cell (it was
    // overwritten, its chunk unloaded, or it was never placed), when it is destroyed, or when the
    // world scene ends.
    static std::vector<Ref<BlockFire>> FireList;

    explicit BlockFire(BlockRef covered);

    // Advances every live fire once; the game runs it after all other per-frame work.
    static void OnUpdate(float deltaTime);
    // True when the fire tried to burn out this step. A fire that no longer holds its cell
    // leaves the list instead and touches nothing.
    bool AdvanceFire(float deltaTime);
    // Empties the list: the world the fires burned in is gone.
    static void ClearFires();

    // The chunk stores the fire at local (x, y, z): from now on that is the one cell it acts on.
    void Occupy(RuVoxel::Chunk& chunk, int x, int y, int z);
    // The fire is still the block of the cell it was stored in, in a loaded chunk.
    bool HoldsItsCell() const;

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
    void Tick(float deltaTime);
    bool Due() const;
    // Spreads and burns out as far as the timers say; true when it tried to burn out.
    bool Act();
    // Off the list, flames gone; the covered block is left to whoever holds it.
    void GoOut();
    void Unlist();

    SpawnedObject flames_;
    engine::Weak<RuVoxel::Chunk> chunk_; // recorded at the first meshing
    WorldPos worldPos_;
    float destroyCount_ = 0.0f;
    float igniteCount_ = 0.0f;
    bool listed_ = false;

    // While the clock walks the list, fires that go out are only marked and dropped in one pass
    // at its end, so that thousands burning out in one frame cost one sweep.
    static inline bool walking_ = false;
};
