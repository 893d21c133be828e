/*
 * Turns ray hits and positions into block cells and passes reads and writes on to the World of the
 * chunk involved. A hit point is first nudged off the face it lies on, then rounded, which gives
 * the cell on the wanted side. The class keeps no state; a chunk serves here just as the way to
 * its world.
 */
#include "world/Terrain.h"

#include "blocks/BlockFire.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <cmath>

using RuVoxel::Chunk;

namespace {

// Ties go to the even neighbour, as the current (default) rounding mode does.
int RoundHalfEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

WorldPos Terrain::GetBlockPos(const glm::vec3& point) {
    return {RoundHalfEven(point.x), RoundHalfEven(point.y), RoundHalfEven(point.z)};
}

float Terrain::NudgeAlongNormal(float coordinate, float normal, bool adjacent) {
    // trunc keeps the sign, so -2.5 gives -0.5 and both signs need the test below.
    float fraction = coordinate - std::trunc(coordinate);
    // Exact on purpose: hits on axis-aligned faces land exactly on k + 0.5.
    if (fraction != 0.5f && fraction != -0.5f)
        return coordinate;
    // A hit at x = 3.5 with normal 1 becomes 4.0 when adjacent and 3.0 when not. Rounding 3.5
    // itself would give 4 for both. A normal component of 0 leaves its axis alone.
    return adjacent ? coordinate + normal * 0.5f : coordinate - normal * 0.5f;
}

WorldPos Terrain::GetBlockPos(const engine::RayHit& hit, bool adjacent) {
    glm::vec3 point(NudgeAlongNormal(hit.point.x, hit.normal.x, adjacent),
                    NudgeAlongNormal(hit.point.y, hit.normal.y, adjacent),
                    NudgeAlongNormal(hit.point.z, hit.normal.z, adjacent));
    return GetBlockPos(point);
}

bool Terrain::SetBlockFromUser(const engine::RayHit& hit, BlockRef block, bool adjacent) {
    Chunk* chunk = hit.collider ? hit.gameObject()->GetComponentInParent<Chunk>() : nullptr;
    if (!chunk)
        return false;
    WorldPos pos = GetBlockPos(hit, adjacent);
    // The result tells that a chunk was hit, not that a block was written: a chunk whose world is
    // gone also ends in true.
    if (pos.y >= 1 && chunk->world)
        chunk->world->SetBlockFromUser(pos, std::move(block));
    return true;
}

bool Terrain::SetBlockFromUser(const WorldPos& pos, Chunk* chunk, BlockRef block) {
    if (!chunk)
        return false;
    if (pos.y < 1)
        return true;
    if (chunk->world)
        chunk->world->SetBlockFromUser(pos, std::move(block));
    return true;
}

BlockRef Terrain::GetBlock(const engine::RayHit& hit, bool adjacent) {
    Chunk* chunk = hit.collider ? hit.gameObject()->GetComponentInChildren<Chunk>() : nullptr;
    if (!chunk || !chunk->world)
        return nullptr;
    return chunk->world->GetBlock(GetBlockPos(hit, adjacent));
}

void Terrain::IgniteNeighbours(const WorldPos& pos, Chunk* chunk) {
    if (!chunk || !chunk->world)
        return;
    const WorldPos neighbours[] = {
        {pos.x - 1, pos.y, pos.z}, {pos.x + 1, pos.y, pos.z}, {pos.x, pos.y - 1, pos.z},
        {pos.x, pos.y + 1, pos.z}, {pos.x, pos.y, pos.z - 1}, {pos.x, pos.y, pos.z + 1},
    };
    for (const WorldPos& neighbour : neighbours) {
        if (neighbour.y < 1)
            continue;
        // The world finds the chunk by position, so a neighbour across a chunk border is reached
        // as well.
        BlockRef block = chunk->world->GetBlock(neighbour);
        if (!block || !block->IsFlammable())
            continue;
        // The new fire is handed the block whose place it takes.
        if (engine::Random::Range(0, 100) <= 30)
            SetBlockFromUser(neighbour, chunk, MakeRef<BlockFire>(block));
    }
}
