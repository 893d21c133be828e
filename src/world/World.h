#pragma once

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "world/Block.h"
#include "world/Structure.h"
#include "world/WorldPos.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace RuVoxel {
class Chunk;
}

// Owns every loaded chunk, keyed by its origin, and reads and writes single blocks at world
// coordinates, marking the chunks whose meshes must be rebuilt.
class World : public engine::Component {
public:
    using ChunkMap = std::unordered_map<WorldPos, RuVoxel::Chunk*, WorldPosHash>;

    World();

    ChunkMap chunks;
    // Builds one chunk object carrying the Chunk component, its mesh holder and mesh collider.
    engine::Resources::Factory chunkPrefab;
    std::string worldName = "world2";
    // Gameplay writes so far (digging, placing, fires burning out): tells whether anything was
    // changed between two moments.
    std::uint64_t userEdits = 0;
    std::vector<Structure> Trees;
    std::vector<Structure> PineTrees;
    std::vector<Structure> Grass;
    std::vector<Structure> Seaweed;

    // Where the terrain generator and the save files plug in. Without them a new chunk stays
    // empty, nothing is overlaid and nothing is written.
    // Fills the chunk and returns the chunk it filled.
    std::function<RuVoxel::Chunk*(World& world, RuVoxel::Chunk& chunk)> generateChunk;
    // Overlays the saved blocks of the chunk; true when anything was found.
    std::function<bool(RuVoxel::Chunk& chunk)> loadChunk;
    // Writes the chunk's changed blocks.
    std::function<void(RuVoxel::Chunk& chunk)> saveChunk;

    // (x, y, z) must be a chunk origin with no chunk registered yet.
    void CreateChunk(int x, int y, int z);
    // The chunk that contains block (x, y, z), or null.
    RuVoxel::Chunk* GetChunk(int x, int y, int z) const;
    // Saves and removes the chunk registered at exactly this origin; no-op when there is none.
    void DestroyChunk(int x, int y, int z);
    void SaveAll();

    // The block in the slot (null for an empty slot), or a fresh air block where no chunk is
    // loaded.
    BlockRef GetBlock(int x, int y, int z) const;
    BlockRef GetBlock(const WorldPos& pos) const { return GetBlock(pos.x, pos.y, pos.z); }
    // Plain write; marks chunks with `update`.
    void SetBlock(int x, int y, int z, BlockRef block, bool onlyIfEmpty = false);
    // Gameplay write with the replacement rules and height bookkeeping; marks `updateFromUser`.
    void SetBlockFromUser(int x, int y, int z, BlockRef block);
    void SetBlockFromUser(const WorldPos& pos, BlockRef block) {
        SetBlockFromUser(pos.x, pos.y, pos.z, std::move(block));
    }

    // Makes sure the templates of the objects that blocks spawn exist.
    void Awake() override;
    // Chunks that outlive the world (a scene torn down root by root) read it as absent.
    void OnDestroy() override;

    // The origin of the chunk that contains block (x, y, z).
    static WorldPos ChunkOrigin(int x, int y, int z);

private:
    void MarkNeighbourForUpdate(int local, int edge, int x, int y, int z);
    void MarkNeighbourForUserUpdate(int local, int edge, int x, int y, int z);
    template <typename Mark>
    void MarkBorders(int x, int y, int z, const WorldPos& origin, Mark mark);
};
