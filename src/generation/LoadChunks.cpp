/*
 * Streams ground chunks around the object's position, a little each frame. A frame is either an
 * unload pass or a search followed by building: the search puts at most one position on buildList,
 * and the build step takes it off again. The search resumes from scanStart, which moves on only
 * when a window of the offset table holds nothing to build, so near chunks come before far ones.
 */
#include "generation/LoadChunks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/Loading.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/WorldLimits.h"

#include <algorithm>
#include <cmath>
#include <vector>

using RuVoxel::Chunk;

namespace {

std::array<WorldPos, LoadChunks::offsetCount> BuildOffsets() {
    std::vector<WorldPos> offsets;
    for (int x = -8; x <= 8; ++x)
        for (int z = -8; z <= 8; ++z)
            if (x * x + z * z < 64)
                offsets.emplace_back(x, 0, z);
    // The comparison breaks distance ties by x, then z, so the order is fully determined.
    std::sort(offsets.begin(), offsets.end(), [](const WorldPos& a, const WorldPos& b) {
        int da = a.x * a.x + a.z * a.z, db = b.x * b.x + b.z * b.z;
        if (da != db)
            return da < db;
        return a.x != b.x ? a.x < b.x : a.z < b.z;
    });
    std::array<WorldPos, LoadChunks::offsetCount> table{};
    // offsetCount must match the number of points the circle test lets through: more would write
    // past the table, fewer would leave default entries at its end.
    std::copy(offsets.begin(), offsets.end(), table.begin());
    return table;
}

// Rounds down, also below zero: with size 16, -5 gives -16, where integer division would give 0.
int FloorTo(float value, int size) {
    return static_cast<int>(std::floor(value / static_cast<float>(size))) * size;
}

} // namespace

const std::array<WorldPos, LoadChunks::offsetCount>& LoadChunks::chunkOffsets() {
    static const auto table = BuildOffsets();
    return table;
}

void LoadChunks::OnUpdate(float /*deltaTime*/) {
    if (DeleteChunks())
        return;
    FindChunksToLoad();
    LoadAndBuildChunks();
}

bool LoadChunks::DeleteChunks() {
    if (unloadCounter < unloadInterval) {
        ++unloadCounter;
        return false;
    }
    const glm::vec3 viewpoint = transform().position();
    // Origins are gathered first so that DestroyChunk does not run while world->chunks is being
    // iterated.
    std::vector<WorldPos> far;
    if (world)
        for (const auto& [origin, chunk] : world->chunks) {
            float dx = static_cast<float>(origin.x) - viewpoint.x;
            float dz = static_cast<float>(origin.z) - viewpoint.z;
            if (std::sqrt(dx * dx + dz * dz) > unloadDistance)
                far.push_back(origin);
        }
    for (const WorldPos& origin : far)
        world->DestroyChunk(origin.x, origin.y, origin.z);
    unloadCounter = 0;
    return true;
}

// A missing, damaged or nonsensical stored divider would stop all building; it falls back to 1.
// The settings write 1, 2 or 3; one much larger would leave not even the nearest chunk.
float LoadChunks::Divider() const {
    float divider = engine::Preferences::GetFloat(dividerKey, 1.0f);
    // NaN fails both comparisons and so falls back as well.
    if (divider > 0.0f && divider <= maxDivider)
        return divider;
    static bool warned = false;
    if (!warned) {
        engine::log::Warning("streaming", "stored chunk distance divider {} is unusable; using 1",
                             divider);
        warned = true;
    }
    return 1.0f;
}

void LoadChunks::FindChunksToLoad() {
    if (!world)
        return;
    const glm::vec3 viewpoint = transform().position();
    // Tested before FloorTo, since converting a float beyond int's range is undefined.
    if (!WorldLimits::Horizontal(viewpoint.x) || !WorldLimits::Horizontal(viewpoint.z)) {
        static bool warned = false;
        if (!warned)
            engine::log::Warning("streaming",
                                 "the viewpoint ({}, {}) is outside any reachable world; no "
                                 "chunks are built there",
                                 viewpoint.x, viewpoint.z);
        warned = true;
        return;
    }
    const int centreX = FloorTo(viewpoint.x, Chunk::chunkSizeX);
    const int centreZ = FloorTo(viewpoint.z, Chunk::chunkSizeZ);
    // A divider of 2 gives 96.5, so indices 0 to 96 pass: 97 offsets.
    const float limit = static_cast<float>(offsetCount) / Divider();
    const auto& offsets = chunkOffsets();
    for (int index = scanStart; index < scanStart + scanWindow; ++index) {
        if (!(static_cast<float>(index) < limit) || index >= offsetCount)
            break;
        const WorldPos& offset = offsets[static_cast<std::size_t>(index)];
        WorldPos candidate(centreX + Chunk::chunkSizeX * offset.x, 0,
                           centreZ + Chunk::chunkSizeZ * offset.z);
        Chunk* chunk = world->GetChunk(candidate.x, candidate.y, candidate.z);
        if (chunk && chunk->rendered)
            continue;
        // Returning here leaves scanStart alone, so the same window is searched again until all
        // its chunks within the limit are rendered.
        buildList.push_back(candidate);
        return;
    }
    // Windows beyond the divider's limit are still stepped through, so a sweep takes 20 clear
    // windows (scanStart reaches 200) whatever the divider.
    scanStart += scanWindow;
    if (scanStart >= offsetCount) {
        firstPassDone = true;
        scanStart = 0;
    }
}

void LoadChunks::LoadAndBuildChunks() {
    if (!buildList.empty()) {
        for (int built = 0; built < buildsPerFrame && !buildList.empty(); ++built) {
            BuildChunk(buildList.front());
            buildList.pop_front();
        }
        return;
    }
    // Reached only on a frame with nothing queued.
    if (Loading::Showing && firstPassDone)
        Loading::Hide();
}

void LoadChunks::BuildChunk(const WorldPos& pos) {
    if (!world)
        return;
    // Neighbours that already exist are skipped, so a position queued again while not yet rendered
    // creates no duplicates.
    for (int x = pos.x - Chunk::chunkSizeX; x <= pos.x + Chunk::chunkSizeX; x += Chunk::chunkSizeX)
        for (int z = pos.z - Chunk::chunkSizeZ; z <= pos.z + Chunk::chunkSizeZ;
             z += Chunk::chunkSizeZ)
            if (!world->GetChunk(x, 0, z))
                world->CreateChunk(x, 0, z);
}
