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
#include <unordered_set>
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
    // Writes the chunk's changed blocks; true when they reached the disk (or there were none).
    std::function<bool(RuVoxel::Chunk& chunk)> saveChunk;

    // A chunk whose save fails as it is unloaded stays loaded, edits and all, and is saved again
    // with the whole world (not at every unload pass). At most this many are held, so that a
    // folder that stays read-only cannot keep the whole world in memory; past that, a chunk that
    // cannot be saved is unloaded with its edits lost, and says so.
    static constexpr std::size_t maxHeldChunks = 64;

    // (x, y, z) must be a chunk origin with no chunk registered yet.
    void CreateChunk(int x, int y, int z);
    // The chunk that contains block (x, y, z), or null.
    RuVoxel::Chunk* GetChunk(int x, int y, int z) const;
    // Saves and removes the chunk registered at exactly this origin; no-op when there is none,
    // and when the chunk is held (its save failed) it stays. True when the chunk went.
    bool DestroyChunk(int x, int y, int z);
    // Saves every loaded chunk; true when all of them reached the disk. Held chunks that save
    // are let go, to be unloaded by the next unload pass.
    bool SaveAll();
    bool IsHeld(const WorldPos& origin) const { return heldChunks_.contains(origin); }
    std::size_t HeldCount() const { return heldChunks_.size(); }
    // Chunks unloaded with edits that could not be saved, because too many were held.
    const std::vector<WorldPos>& LostChunks() const { return lostChunks_; }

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
    // After a failed save as the chunk is unloaded: true when the chunk is to stay.
    bool HoldUnsaved(const WorldPos& origin);
    void MarkNeighbourForUpdate(int local, int edge, int x, int y, int z);
    void MarkNeighbourForUserUpdate(int local, int edge, int x, int y, int z);
    template <typename Mark>
    void MarkBorders(int x, int y, int z, const WorldPos& origin, Mark mark);

    std::unordered_set<WorldPos, WorldPosHash> heldChunks_;
    std::vector<WorldPos> lostChunks_;
};
