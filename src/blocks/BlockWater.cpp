#include "blocks/BlockWater.h"

#include "world/Chunk.h"
#include "world/MeshData.h"
#include "world/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/glm.hpp>

namespace {

bool IsWaterCell(RuVoxel::Chunk* chunk, int x, int y, int z) {
    BlockRef block = chunk->GetBlock(x, y, z);
    return block && block->IsWater();
}

// Water cells from (x, y, z) down, at most BlockWater::deepWater; 0 where (x, y, z) is not water.
int ColumnDepth(RuVoxel::Chunk* chunk, int x, int y, int z) {
    int depth = 0;
    while (depth < BlockWater::deepWater && y - depth >= 0 && IsWaterCell(chunk, x, y - depth, z))
        ++depth;
    return depth;
}

// A column in a neighbour chunk that is not built yet reads as air; it must not pass for a shore.
bool ColumnKnown(RuVoxel::Chunk* chunk, int x, int z) {
    if (RuVoxel::Chunk::InRangeX(x) && RuVoxel::Chunk::InRangeZ(z))
        return true;
    return chunk->world &&
           chunk->world->GetChunk(chunk->worldPos.x + x, 0, chunk->worldPos.z + z) != nullptr;
}

// What the surface does at each of its corners, in the order of the up face: (-x, +z),
// (+x, +z), (+x, -z), (-x, -z).
struct Corners {
    std::array<float, 4> depths{};
    std::array<float, 4> waves{};
};

// Each corner averages the four columns that meet there, land counting as no depth, so the tint
// runs smoothly across cells and thins to clear at the shore. A corner bobs with the wave only
// where one of those columns is not water: nothing meets the open surface for its bob to show
// against, and left level there, it may be drawn in large pieces.
Corners CornersOf(RuVoxel::Chunk* chunk, int x, int y, int z) {
    const int own = ColumnDepth(chunk, x, y, z);
    std::array<std::array<int, 3>, 3> depth{};
    for (int dx = -1; dx <= 1; ++dx)
        for (int dz = -1; dz <= 1; ++dz)
            depth[static_cast<std::size_t>(dx + 1)][static_cast<std::size_t>(dz + 1)] =
                (dx == 0 && dz == 0) || !ColumnKnown(chunk, x + dx, z + dz)
                    ? own
                    : ColumnDepth(chunk, x + dx, y, z + dz);
    const std::array<std::array<int, 2>, 4> corners = {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
    Corners result;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        auto cx = static_cast<std::size_t>(corners[i][0]),
             cz = static_cast<std::size_t>(corners[i][1]);
        const std::array<int, 4> meeting = {depth[cx][cz], depth[cx + 1][cz], depth[cx][cz + 1],
                                            depth[cx + 1][cz + 1]};
        int sum = 0;
        for (int column : meeting)
            sum += column;
        result.depths[i] = static_cast<float>(sum) * 0.25f;
        result.waves[i] = *std::min_element(meeting.begin(), meeting.end()) == 0 ? 1.0f : 0.0f;
    }
    return result;
}

// Vertices of blocks before this one carry no tint of their own (white keeps them as they are)
// and bob fully, as they would without the lists.
void TintLastQuad(MeshData& data, const Corners& corners) {
    data.colors.resize(data.vertices.size() - 4, glm::vec4(1.0f));
    data.waves.resize(data.vertices.size() - 4, 1.0f);
    for (std::size_t i = 0; i < 4; ++i) {
        data.colors.push_back(BlockWater::DepthColour(corners.depths[i]));
        data.waves.push_back(corners.waves[i]);
    }
}

} // namespace

glm::vec4 BlockWater::DepthColour(float depth) {
    const glm::vec4 shore(0.22f, 0.8f, 0.86f, 0.48f);
    const glm::vec4 deep(0.05f, 0.24f, 0.62f, 0.93f);
    // Each cell of water hides a good part of what is left of the floor.
    float hidden = 1.0f - std::exp(-std::max(depth, 0.0f) / 2.2f);
    if (depth >= static_cast<float>(deepWater))
        hidden = 1.0f;
    return glm::mix(shore, deep, hidden);
}

bool BlockWater::IsWater() {
    return true;
}
bool BlockWater::IsSolid(Direction) {
    return false;
}
Tile BlockWater::TexturePosition(Direction direction) {
    return CubeCell({0, 11}, direction);
}

MeshData* BlockWater::BlockData(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) {
    meshData->useRenderDataForCol = false;
    if (HidesFace(chunk->GetBlock(x, y + 1, z), Direction::down))
        return meshData;
    // The sides and bottom are never drawn; a water cell under water shows its surface too.
    glm::vec3 c = Centre(x, y, z);
    float h = halfVoxSizeX;
    float top = c.y + h + waterHeightMod;
    meshData = AppendQuad(Direction::up,
                          {{{c.x - h, top, c.z + h},
                            {c.x + h, top, c.z + h},
                            {c.x + h, top, c.z - h},
                            {c.x - h, top, c.z - h}}},
                          meshData);
    TintLastQuad(*meshData, CornersOf(chunk, x, y, z));
    return meshData;
}
