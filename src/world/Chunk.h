#pragma once

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "world/Block.h"
#include "world/ChunkSlots.h"
#include "world/MeshData.h"
#include "world/WorldPos.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class MeshFilter;
class MeshCollider;
} // namespace engine
class World;

namespace RuVoxel {

// One 10 x 70 x 10 piece of the world: block slots in chunk-local coordinates, the column
// heights that bound meshing, and four meshes (solid, water, walkable transparent, no-walk
// transparent). Reads and writes outside the local range go to the World.
class Chunk : public engine::Component {
public:
    static constexpr int chunkSizeX = 10;
    static constexpr int chunkSizeY = 70;
    static constexpr int chunkSizeZ = 10;

    Chunk();

    // Slot (x, y, z) is blocks[Index(x, y, z)]; null means empty.
    ChunkSlots<chunkSizeX * chunkSizeZ> blocks;
    // Per column [x][z], the highest y that may hold a block; meshing visits y up to
    // min(height, 69). Never lowered; may exceed 69.
    std::array<std::array<int, chunkSizeZ>, chunkSizeX> BlockHeights{};
    int maxHeight = 0;
    bool rendered = true;
    bool update = false;         // next frame: spread-out rebuild
    bool updateFromUser = false; // next frame: immediate rebuild
    World* world = nullptr;
    WorldPos worldPos;
    int chunksPerFrame = 100; // blocks meshed by the spread-out rebuild before it waits a frame
    // Raised by every write into a slot. A spread-out rebuild that finishes after a write it
    // did not start after drops its result: the write's own rebuild shows the newer state.
    std::uint64_t editCount = 0;

    engine::MeshFilter* filter = nullptr;
    engine::MeshCollider* col = nullptr;
    engine::Resources::Factory waterPrefab;
    engine::Resources::Factory transparentPrefab;
    engine::Resources::Factory transparentNoWalkPrefab;
    engine::GameObject* waterChunk = nullptr;
    engine::MeshFilter* waterFilter = nullptr;
    engine::GameObject* transparentChunk = nullptr;
    engine::MeshFilter* transparentFilter = nullptr;
    engine::GameObject* transparentNoWalkChunk = nullptr;
    engine::MeshFilter* transparentNoWalkFilter = nullptr;
    engine::MeshCollider* transparentNoWalkCollider = nullptr;
    bool hadTransparency = false;
    bool hadNoWalkTransparency = false;

    // Layers outermost, so that the slots of a layer lie together (see ChunkSlots).
    static constexpr int Index(int x, int y, int z) {
        return (y * chunkSizeX + x) * chunkSizeZ + z;
    }
    static bool InRangeX(int x) { return x >= 0 && x < chunkSizeX; }
    static bool InRangeY(int y) { return y >= 0 && y < chunkSizeY; }
    static bool InRangeZ(int z) { return z >= 0 && z < chunkSizeZ; }
    static bool InRange(int x, int y, int z) { return InRangeX(x) && InRangeY(y) && InRangeZ(z); }
    BlockRef& Slot(int x, int y, int z) { return blocks[static_cast<std::size_t>(Index(x, y, z))]; }
    // Slots one layer apart, as the cells of a column lie.
    static constexpr int layerSlots = chunkSizeX * chunkSizeZ;
    // For a writer filling local column (x, z) from the bottom: its slots are stored up to
    // layer `top` (0..69), and the slot of layer y is column[y * layerSlots]. Writes through it
    // are plain and uncounted; the writer accounts for them (`editCount`, `update`).
    BlockRef* StoreColumn(int x, int z, int top) {
        Slot(x, top, z);
        return &Slot(x, 0, z);
    }
    // The same for reading: an empty layer stays unstored.
    const BlockRef& Peek(int x, int y, int z) const {
        return std::as_const(blocks)[static_cast<std::size_t>(Index(x, y, z))];
    }

    // Local coordinates. Out of range: the World's block there (a fresh air block where nothing
    // is loaded). In range: the slot, which may be null.
    BlockRef GetBlock(int x, int y, int z);
    // Plain write: no replacement rules, heights untouched; always raises `update`.
    void SetBlock(int x, int y, int z, BlockRef block, bool onlyIfEmpty = false);
    // Gameplay write with the replacement rules; always raises `updateFromUser`.
    void SetBlockFromUser(int x, int y, int z, BlockRef block);
    void SetBlocksUnmodified();

    void RebuildMeshesNow();
    engine::Routine RebuildMeshesRoutine();

    void Start() override;
    void Update() override;
    // A chunk destroyed by anything but its world (a scene unloading) leaves the world's table.
    void OnDestroy() override;

    void ApplySolidMesh(const MeshData& solid, const MeshData& transparent, bool hasTransparent);
    void ApplyWaterMesh(const MeshData& data);
    void ApplyTransparentMesh(const MeshData& data);
    void ApplyNoWalkMesh(const MeshData& data);
    void CreateWaterChild();
    void CreateTransparentChild();
    void CreateNoWalkChild();

private:
    struct Rebuild {
        MeshData solidData, waterData, transparentData, noWalkData;
        MeshData* solid = &solidData;
        MeshData* water = &waterData;
        MeshData* transparent = &transparentData;
        MeshData* noWalk = &noWalkData;
        bool hasWater = false;
        bool hasTransparent = false;
        bool hasNoWalk = false;
    };

    void ApplyReplacementRules(int x, int y, int z, BlockRef block);
    // Into the slot; a fire learns the one cell it may act on.
    void Store(int x, int y, int z, BlockRef block);
    void RaiseHeights(int x, int y, int z);
    void BeginRebuild();
    void MeshBlock(Rebuild& rebuild, Block& block, int x, int y, int z);
    void FinishRebuild(Rebuild& rebuild);
    engine::GameObject* CreateChild(const engine::Resources::Factory& prefab, const char* role);
};

} // namespace RuVoxel
