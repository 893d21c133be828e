/*
 * Keeps the loaded chunks in a map keyed by origin and routes block access through it. A block
 * position is rounded down to its chunk's origin, and the difference between the two is the local
 * position inside the chunk. Writes also flag the chunk, and the neighbour across a border when
 * the block touches one. Chunks come and go through the generate, load and save hooks; heldChunks_
 * ties unloading to saving, since a chunk whose save failed is passed over by DestroyChunk until
 * SaveAll manages to write it.
 */
#include "world/World.h"

#include "blocks/BlockFence.h"
#include "blocks/BlockFire.h"
#include "blocks/BlockTemplates.h"
#include "blocks/ShapedBlockTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "world/BlockAir.h"
#include "world/Chunk.h"
#include "world/ChunkTemplates.h"
#include "world/WorldLimits.h"

#include <algorithm>
#include <climits>
#include <cstdint>

using RuVoxel::Chunk;

namespace {

// Rounds down to a multiple of size, also for negative values (-1 lies in the chunk at -10).
// Near the lowest int the multiple does not fit; no chunk lies that far (see WorldLimits).
int FloorToMultiple(int value, int size) {
    // Division truncates towards zero, so a negative value with a remainder needs one step down.
    // With size 10, -11 gives -1, then -2, hence -20, while -10 has no remainder and stays. The
    // 64-bit product lets the clamp below see a multiple under INT_MIN.
    std::int64_t quotient = value / size;
    if (value % size != 0 && value < 0)
        --quotient;
    return static_cast<int>(std::max<std::int64_t>(quotient * size, INT_MIN));
}

bool ChunkOriginReachable(int x, int y, int z) {
    // Chunks form a single layer, so 0 is the one origin height accepted.
    return WorldLimits::Horizontal(x) && y == 0 && WorldLimits::Horizontal(z);
}

} // namespace

World::World() : chunkPrefab(ChunkTemplates::Chunk) {}

void World::Awake() {
    BlockTemplates::RegisterMissing();
    ShapedBlockTemplates::RegisterMissing();
    // Posts of an earlier world scene (home, menu, play again) are not this world's.
    BlockFence::ClearFences();
}

void World::OnDestroy() {
    // The back pointers are cleared while the map still lists the chunks.
    for (auto& [origin, chunk] : chunks)
        chunk->world = nullptr;
    chunks.clear();
    BlockFire::ClearFires();
    BlockFence::ClearFences();
}

WorldPos World::ChunkOrigin(int x, int y, int z) {
    return {FloorToMultiple(x, Chunk::chunkSizeX), FloorToMultiple(y, Chunk::chunkSizeY),
            FloorToMultiple(z, Chunk::chunkSizeZ)};
}

void World::CreateChunk(int x, int y, int z) {
    WorldPos origin(x, y, z);
    // Farther out, block and neighbour coordinates would leave the range of an int.
    if (!ChunkOriginReachable(x, y, z)) {
        engine::log::Warning(
            "world", "no chunk is made at ({}, {}, {}): outside any reachable world", x, y, z);
        return;
    }
    if (chunks.contains(origin)) {
        engine::log::Error("world", "a chunk is already registered at ({}, {}, {})", x, y, z);
        return;
    }
    // An unset factory and one that returns null end in the same error below.
    engine::GameObject* object = chunkPrefab ? chunkPrefab(nullptr) : nullptr;
    Chunk* chunk = object ? object->GetComponent<Chunk>() : nullptr;
    if (!chunk) {
        engine::log::Error("world", "the chunk template gave no chunk for ({}, {}, {})", x, y, z);
        if (object)
            engine::DestroyImmediate(object);
        return;
    }
    object->transform().SetPosition(
        {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    object->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Position, world and registration are in place before the hooks run, so a generator that goes
    // through the world finds this chunk.
    chunk->worldPos = origin;
    chunk->world = this;
    chunks.emplace(origin, chunk);
    if (generateChunk)
        chunk = generateChunk(*this, *chunk);
    // Comes after generation, so generated blocks count as unmodified, and before loading, so it
    // does not wipe marks that the saved blocks bring with them.
    chunk->SetBlocksUnmodified();
    if (loadChunk)
        loadChunk(*chunk);
    // Packing waits until both hooks have finished filling the chunk.
    chunk->blocks.Pack();
    BlockFence::ChunkLoaded(*chunk);
}

Chunk* World::GetChunk(int x, int y, int z) const {
    // Checked before the origin is computed, which keeps far positions away from the clamped
    // multiples. A height outside the layer needs no check: its origin has y other than 0, and
    // CreateChunk registers none there.
    if (!WorldLimits::Horizontal(x) || !WorldLimits::Horizontal(z))
        return nullptr;
    auto found = chunks.find(ChunkOrigin(x, y, z));
    return found == chunks.end() ? nullptr : found->second;
}

bool World::DestroyChunk(int x, int y, int z) {
    const WorldPos origin(x, y, z);
    auto found = chunks.find(origin);
    // A held chunk is refused before the save, so unload passes do not retry it each time.
    if (found == chunks.end() || IsHeld(origin))
        return false;
    Chunk* chunk = found->second;
    // HoldUnsaved runs just when the save failed. If it declines to hold the chunk, unloading goes
    // on and the edits are lost. Without a save hook the chunk is unloaded directly.
    if (saveChunk && !saveChunk(*chunk) && HoldUnsaved(origin))
        return false;
    BlockFence::ChunkUnloaded(*chunk);
    ChunkTemplates::ReleaseChildMeshes(chunk->gameObject());
    // Blocks are not told; whatever they spawned sits under the chunk and goes with it.
    engine::Destroy(&chunk->gameObject());
    chunks.erase(found);
    return true;
}

bool World::HoldUnsaved(const WorldPos& origin) {
    // heldChunks_ gains an entry here and loses it in SaveAll, so the limit counts chunks still
    // waiting for a successful save.
    if (heldChunks_.size() < maxHeldChunks) {
        heldChunks_.insert(origin);
        engine::log::Warning("world",
                             "chunk ({}, {}, {}) could not be saved; it stays loaded with its "
                             "edits and is saved again at the next save",
                             origin.x, origin.y, origin.z);
        return true;
    }
    lostChunks_.push_back(origin);
    engine::log::Error("world",
                       "chunk ({}, {}, {}) could not be saved, and {} more already wait to be; "
                       "it is unloaded and its edits since the last save are lost",
                       origin.x, origin.y, origin.z, heldChunks_.size());
    return false;
}

bool World::SaveAll() {
    if (!saveChunk)
        return true;
    bool all = true;
    for (auto& [origin, chunk] : chunks) {
        // One failure does not stop the loop; the remaining chunks still get their save.
        if (saveChunk(*chunk))
            heldChunks_.erase(origin);
        else
            all = false;
    }
    return all;
}

BlockRef World::GetBlock(int x, int y, int z) const {
    Chunk* chunk = GetChunk(x, y, z);
    if (!chunk)
        return MakeRef<BlockAir>();
    const WorldPos& origin = chunk->worldPos;
    return chunk->GetBlock(x - origin.x, y - origin.y, z - origin.z);
}

void World::SetBlock(int x, int y, int z, BlockRef block, bool onlyIfEmpty) {
    Chunk* chunk = GetChunk(x, y, z);
    if (!chunk)
        return;
    const WorldPos origin = chunk->worldPos;
    chunk->SetBlock(x - origin.x, y - origin.y, z - origin.z, std::move(block), onlyIfEmpty);
    chunk->update = true;
    // The lambda fixes which flag is set on neighbours; SetBlockFromUser passes its counterpart
    // for updateFromUser.
    MarkBorders(x, y, z, origin, [this](int local, int edge, int nx, int ny, int nz) {
        MarkNeighbourForUpdate(local, edge, nx, ny, nz);
    });
}

void World::SetBlockFromUser(int x, int y, int z, BlockRef block) {
    Chunk* chunk = GetChunk(x, y, z);
    if (!chunk)
        return;
    const WorldPos origin = chunk->worldPos;
    int lx = x - origin.x, ly = y - origin.y, lz = z - origin.z;
    // Both heights are only ever raised here, so they are upper bounds: writing at y = 12 over a
    // column of 9 makes it 12, and a later write at 5 leaves 12.
    chunk->maxHeight = std::max(chunk->maxHeight, y);
    int& column = chunk->BlockHeights[static_cast<std::size_t>(lx)][static_cast<std::size_t>(lz)];
    column = std::max(column, y);
    chunk->SetBlockFromUser(lx, ly, lz, std::move(block));
    chunk->updateFromUser = true;
    ++userEdits;
    MarkBorders(x, y, z, origin, [this](int local, int edge, int nx, int ny, int nz) {
        MarkNeighbourForUserUpdate(local, edge, nx, ny, nz);
    });
}

// The six border tests, in the order x, y, z, low edge before high edge.
template <typename Mark>
void World::MarkBorders(int x, int y, int z, const WorldPos& origin, Mark mark) {
    // Each call pairs a local coordinate with the edge it must equal and the block just beyond
    // that edge. A block at local x 0 and local z 0 marks the chunks at x - 1 and z - 1, but not
    // the one diagonally across.
    int lx = x - origin.x, ly = y - origin.y, lz = z - origin.z;
    mark(lx, 0, x - 1, y, z);
    mark(lx, Chunk::chunkSizeX - 1, x + 1, y, z);
    mark(ly, 0, x, y - 1, z);
    mark(ly, Chunk::chunkSizeY - 1, x, y + 1, z);
    mark(lz, 0, x, y, z - 1);
    mark(lz, Chunk::chunkSizeZ - 1, x, y, z + 1);
}

void World::MarkNeighbourForUpdate(int local, int edge, int x, int y, int z) {
    if (local != edge)
        return;
    // A neighbour that is not loaded is skipped, as are the positions above and below the layer.
    if (Chunk* neighbour = GetChunk(x, y, z))
        neighbour->update = true;
}

void World::MarkNeighbourForUserUpdate(int local, int edge, int x, int y, int z) {
    if (local != edge)
        return;
    if (Chunk* neighbour = GetChunk(x, y, z))
        neighbour->updateFromUser = true;
}
