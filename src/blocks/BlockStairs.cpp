/*
 * Builds the staircase from quads laid out in an unrotated frame, where the steps climb towards
 * +z. Meshing first refreshes the cached cosine and sine, then appends the faces; all but the
 * bottom are turned about the block centre on the way. The face methods rely on that cache, so
 * calling one before the block is meshed gives the unrotated shape, and changing the rotation has
 * no effect until the next meshing.
 */
#include "blocks/BlockStairs.h"

#include "blocks/Facing.h"
#include "world/MeshData.h"

#include <cmath>
#include <numbers>

namespace {

// Half a cell: the shape runs from -s to s around its centre.
constexpr float s = 0.5f;

} // namespace

Staircase::Staircase(Tile firstCell)
    : yRot(Facing::QuarterTurns(Facing::PlayerHeading()) * 90), firstCell_(firstCell) {}

BlockStairs::BlockStairs() : Staircase({0, 7}) {}

bool Staircase::IsSolid(Direction) {
    return false;
}
bool Staircase::IsFlammable() {
    return false;
}
Tile Staircase::TexturePosition(Direction direction) {
    return CubeCell(firstCell_, direction);
}

// Brings the angle into 0 to 359 first, so negative values also reach the exact cases: -90 becomes
// 270.
void Staircase::RefreshRotation() {
    // Quarter turns are exact, so the steps of neighbouring stairs meet without cracks.
    int turns = ((yRot % 360) + 360) % 360;
    switch (turns) {
    case 0:
        cos_ = 1.0f, sin_ = 0.0f;
        return;
    case 90:
        cos_ = 0.0f, sin_ = 1.0f;
        return;
    case 180:
        cos_ = -1.0f, sin_ = 0.0f;
        return;
    case 270:
        cos_ = 0.0f, sin_ = -1.0f;
        return;
    default:
        break;
    }
    double radians = static_cast<double>(yRot) * std::numbers::pi / 180.0;
    cos_ = static_cast<float>(std::cos(radians));
    sin_ = static_cast<float>(std::sin(radians));
}

// 90 degrees turn north (+z) into east (+x).
glm::vec3 Staircase::Rotate(const glm::vec3& p) const {
    // With yRot 90 the point (0.5, y, 0) on the east side goes to (0, y, -0.5), the south side.
    // Height never changes.
    return {p.x * cos_ + p.z * sin_, p.y, -p.x * sin_ + p.z * cos_};
}

// Only the corners are turned. The direction is passed on as given, so it names the side in the
// unrotated frame, not the one the quad ends up facing.
MeshData* Staircase::AppendStep(Direction direction, int x, int y, int z,
                                const std::array<glm::vec3, 4>& corners, MeshData* meshData) {
    glm::vec3 centre = Centre(x, y, z);
    std::array<glm::vec3, 4> placed;
    for (std::size_t i = 0; i < corners.size(); ++i)
        placed[i] = centre + Rotate(corners[i]);
    return AppendQuad(direction, placed, meshData);
}

MeshData* Staircase::BlockData(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) {
    // Must come before the faces, which read the cached cosine and sine.
    RefreshRotation();
    meshData->useRenderDataForCol = true;
    // No culling: the shape never fills a side, and no neighbour hides it.
    meshData = FaceDataUp(chunk, x, y, z, meshData);
    // The base class's bottom face is used without turning it; a square footprint looks the same
    // after any quarter turn.
    meshData = Block::FaceDataDown(chunk, x, y, z, meshData);
    meshData = FaceDataNorth(chunk, x, y, z, meshData);
    meshData = FaceDataEast(chunk, x, y, z, meshData);
    meshData = FaceDataSouth(chunk, x, y, z, meshData);
    return FaceDataWest(chunk, x, y, z, meshData);
}

MeshData* Staircase::FaceDataUp(RuVoxel::Chunk*, int x, int y, int z, MeshData* meshData) {
    // With a third of 1/3, lo is about -0.167 and hi about 0.167. The treads lie at heights lo, hi
    // and s, each one third deep and further north than the one below.
    const float lo = -s + thirdVoxSize, hi = -s + 2.0f * thirdVoxSize;
    meshData = AppendStep(Direction::up, x, y, z,
                          {{{-s, lo, lo}, {s, lo, lo}, {s, lo, -s}, {-s, lo, -s}}}, meshData);
    meshData = AppendStep(Direction::up, x, y, z,
                          {{{-s, hi, hi}, {s, hi, hi}, {s, hi, lo}, {-s, hi, lo}}}, meshData);
    return AppendStep(Direction::up, x, y, z, {{{-s, s, s}, {s, s, s}, {s, s, hi}, {-s, s, hi}}},
                      meshData);
}

MeshData* Staircase::FaceDataNorth(RuVoxel::Chunk*, int x, int y, int z, MeshData* meshData) {
    return AppendStep(Direction::north, x, y, z, {{{s, -s, s}, {s, s, s}, {-s, s, s}, {-s, -s, s}}},
                      meshData);
}

MeshData* Staircase::FaceDataSouth(RuVoxel::Chunk*, int x, int y, int z, MeshData* meshData) {
    // Each riser stands at the front edge of its tread and spans one third of the height, so
    // risers and treads join into a closed front.
    const float lo = -s + thirdVoxSize, hi = -s + 2.0f * thirdVoxSize;
    meshData = AppendStep(Direction::south, x, y, z,
                          {{{-s, -s, -s}, {-s, lo, -s}, {s, lo, -s}, {s, -s, -s}}}, meshData);
    meshData = AppendStep(Direction::south, x, y, z,
                          {{{-s, lo, lo}, {-s, hi, lo}, {s, hi, lo}, {s, lo, lo}}}, meshData);
    return AppendStep(Direction::south, x, y, z,
                      {{{-s, hi, hi}, {-s, s, hi}, {s, s, hi}, {s, hi, hi}}}, meshData);
}

MeshData* Staircase::FaceDataWest(RuVoxel::Chunk*, int x, int y, int z, MeshData* meshData) {
    // The side is three stacked strips that shorten towards the top: full depth, then from lo to
    // s, then from hi to s. Together they fill the stepped outline without overlapping.
    const float lo = -s + thirdVoxSize, hi = -s + 2.0f * thirdVoxSize;
    meshData = AppendStep(Direction::west, x, y, z,
                          {{{-s, -s, s}, {-s, lo, s}, {-s, lo, -s}, {-s, -s, -s}}}, meshData);
    meshData = AppendStep(Direction::west, x, y, z,
                          {{{-s, lo, s}, {-s, hi, s}, {-s, hi, lo}, {-s, lo, lo}}}, meshData);
    return AppendStep(Direction::west, x, y, z,
                      {{{-s, hi, s}, {-s, s, s}, {-s, s, hi}, {-s, hi, hi}}}, meshData);
}

MeshData* Staircase::FaceDataEast(RuVoxel::Chunk*, int x, int y, int z, MeshData* meshData) {
    // The same strips as on the west side, with the corners in the opposite order along z so that
    // they face outwards.
    const float lo = -s + thirdVoxSize, hi = -s + 2.0f * thirdVoxSize;
    meshData = AppendStep(Direction::east, x, y, z,
                          {{{s, -s, -s}, {s, lo, -s}, {s, lo, s}, {s, -s, s}}}, meshData);
    meshData = AppendStep(Direction::east, x, y, z,
                          {{{s, lo, lo}, {s, hi, lo}, {s, hi, s}, {s, lo, s}}}, meshData);
    return AppendStep(Direction::east, x, y, z, {{{s, hi, hi}, {s, s, hi}, {s, s, s}, {s, hi, s}}},
                      meshData);
}
