#pragma once

#include "engine/physics/RayHit.h"
#include "world/Block.h"
#include "world/WorldPos.h"

#include <glm/vec3.hpp>

namespace RuVoxel {
class Chunk;
}

// Block positions and writes for callers that start from a ray hit (digging, placing, fire) or
// from a block position and a known chunk (spreading fire).
class Terrain {
public:
    // Each coordinate rounded to the nearest integer, halves to even.
    static WorldPos GetBlockPos(const glm::vec3& point);
    // The block that was hit, or with `adjacent` the empty cell in front of the hit face.
    static WorldPos GetBlockPos(const engine::RayHit& hit, bool adjacent);
    // False when the hit object and its ancestors carry no chunk. Targets below y = 1 are ignored
    // but reported as done.
    static bool SetBlockFromUser(const engine::RayHit& hit, BlockRef block, bool adjacent);
    // False without a chunk; targets below y = 1 are ignored but reported as done.
    static bool SetBlockFromUser(const WorldPos& pos, RuVoxel::Chunk* chunk, BlockRef block);
    // Null when the hit object and its descendants carry no chunk (so hits on a chunk's child
    // meshes read nothing).
    static BlockRef GetBlock(const engine::RayHit& hit, bool adjacent);
    // Each flammable face neighbour of pos with y >= 1 catches fire with 31 chances in 100.
    static void IgniteNeighbours(const WorldPos& pos, RuVoxel::Chunk* chunk);

    // A coordinate lying exactly on a face between two cells moves half a unit along the normal:
    // forwards into the adjacent cell or backwards into the hit one.
    static float NudgeAlongNormal(float coordinate, float normal, bool adjacent);
};
