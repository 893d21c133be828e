/*
 * Gives the plain solid cube that other blocks vary: its traits, its six faces and its orderly
 * deletion. BlockData starts the mesh of one block, CulledFaces asks each neighbour whether it
 * covers the shared side, and the FaceData methods build the corners of those left open. All faces
 * pass through AppendQuad, which drops broken ones and adds vertices, triangles and texture
 * coordinates together. The mesh pointer is handed through every step and returned.
 */
#include "world/Block.h"

#include "engine/core/Log.h"
#include "world/Chunk.h"
#include "world/MeshData.h"

#include <cmath>
#include <vector>

// A chunk holds 7,000 slots and a streamed world a few hundred chunks.
static_assert(sizeof(BlockRef) == sizeof(void*));
// With 8-byte pointers, a slot and its plain Block take at most 32 bytes, so a chunk of 7,000
// costs up to 224,000 bytes before the allocator's own share.
static_assert(sizeof(Block) <= 24);

namespace {

// Every face a block draws lies within a few blocks of its chunk (a fence panel reaches five
// blocks out); farther, or not a number at all, it came from damaged values and is left out.
constexpr float kMeshReach = 128.0f;

// The test is written as "not within reach" because every comparison with NaN is false: fabs(x) >
// kMeshReach would let NaN through. A coordinate of exactly 128 still passes.
bool Drawable(const std::array<glm::vec3, 4>& corners) {
    for (const glm::vec3& corner : corners)
        for (int axis = 0; axis < 3; ++axis)
            if (!(std::fabs(corner[axis]) <= kMeshReach))
                return false;
    return true;
}

// Reports the first broken face of the whole run and stays silent after that, as a damaged chunk
// could otherwise log on every rebuild. The corner shown is the face's first, which may itself be
// in range when another one failed.
void WarnOnceOfBrokenFace(const glm::vec3& corner) {
    static bool warned = false;
    if (warned)
        return;
    warned = true;
    engine::log::Warning("world",
                         "a block's face reaches ({}, {}, {}) from its chunk; such faces are left "
                         "out of meshes and colliders",
                         corner.x, corner.y, corner.z);
}

} // namespace

void Block::Dispose(Block* block) {
    // Never destroyed, so blocks released while the program's statics are torn down still find
    // it.
    static auto& dying = *new std::vector<Block*>();
    // Deleting a block can release the last reference to another and so re-enter Dispose. While
    // this flag is set, such calls only queue their block. If A holds B and B holds C, deleting A
    // queues B, the loop deletes B, which queues C, and so on: the stack stays shallow however
    // long the chain. The flag and list are shared without a lock, so blocks must be released on
    // one thread at a time.
    static bool draining = false;
    if (draining) {
        dying.push_back(block);
        return;
    }
    draining = true;
    delete block;
    while (!dying.empty()) {
        // Taken off the list before the delete, which may itself push to the list.
        Block* next = dying.back();
        dying.pop_back();
        delete next;
    }
    draining = false;
}

// Adds one face, or nothing of it: a rejected quad leaves out its vertices, triangles and texture
// coordinates alike, so the mesh's lists stay in step.
MeshData* Block::AppendQuad(Direction direction, const std::array<glm::vec3, 4>& corners,
                            MeshData* meshData) {
    if (!Drawable(corners)) {
        WarnOnceOfBrokenFace(corners[0]);
        return meshData;
    }
    for (const glm::vec3& corner : corners)
        meshData->AddVertex(corner);
    meshData->AddQuadTriangles();
    meshData->AddQuadUvs(FaceUVs(direction), tileSizeX);
    return meshData;
}

// The answers from here to IsTreePart are those of plain ground: opaque, colliding, and neither
// water, grass, fuel nor tree.
bool Block::IsWater() {
    return false;
}
bool Block::IsTransparent() {
    return false;
}
bool Block::ShouldCollide() {
    return true;
}
bool Block::IsGrass() {
    return false;
}
bool Block::IsFlammable() {
    return false;
}
bool Block::IsTreePart() {
    return false;
}

// Corners of each face run clockwise seen from outside the block.
MeshData* Block::FaceDataUp(RuVoxel::Chunk*, int x, int y, int z, MeshData* meshData) {
    glm::vec3 c = Centre(x, y, z);
    // The horizontal half size serves both x and z, so the footprint is square. With centre (3, 5,
    // 2) and half sizes of 0.5, this face lies at y 5.5, from x 2.5 to 3.5 and z 1.5 to 2.5.
    float h = halfVoxSizeX, v = halfVoxSizeY;
    return AppendQuad(Direction::up,
                      {{{c.x - h, c.y + v, c.z + h},
                        {c.x + h, c.y + v, c.z + h},
                        {c.x + h, c.y + v, c.z - h},
                        {c.x - h, c.y + v, c.z - h}}},
                      meshData);
}

MeshData* Block::FaceDataDown(RuVoxel::Chunk*, int x, int y, int z, MeshData* meshData) {
    glm::vec3 c = Centre(x, y, z);
    float h = halfVoxSizeX, v = halfVoxSizeY;
    return AppendQuad(Direction::down,
                      {{{c.x - h, c.y - v, c.z - h},
                        {c.x + h, c.y - v, c.z - h},
                        {c.x + h, c.y - v, c.z + h},
                        {c.x - h, c.y - v, c.z + h}}},
                      meshData);
}

// North is +z, east +x, south -z and west -x. All four side faces list their corners as lower,
// upper, upper, lower, the order in which FaceUVs gives its coordinates; changing one alone would
// turn or shear the picture.
MeshData* Block::FaceDataNorth(RuVoxel::Chunk*, int x, int y, int z, MeshData* meshData) {
    glm::vec3 c = Centre(x, y, z);
    float h = halfVoxSizeX, v = halfVoxSizeY;
    return AppendQuad(Direction::north,
                      {{{c.x + h, c.y - v, c.z + h},
                        {c.x + h, c.y + v, c.z + h},
                        {c.x - h, c.y + v, c.z + h},
                        {c.x - h, c.y - v, c.z + h}}},
                      meshData);
}

MeshData* Block::FaceDataEast(RuVoxel::Chunk*, int x, int y, int z, MeshData* meshData) {
    glm::vec3 c = Centre(x, y, z);
    float h = halfVoxSizeX, v = halfVoxSizeY;
    return AppendQuad(Direction::east,
                      {{{c.x + h, c.y - v, c.z - h},
                        {c.x + h, c.y + v, c.z - h},
                        {c.x + h, c.y + v, c.z + h},
                        {c.x + h, c.y - v, c.z + h}}},
                      meshData);
}

MeshData* Block::FaceDataSouth(RuVoxel::Chunk*, int x, int y, int z, MeshData* meshData) {
    glm::vec3 c = Centre(x, y, z);
    float h = halfVoxSizeX, v = halfVoxSizeY;
    return AppendQuad(Direction::south,
                      {{{c.x - h, c.y - v, c.z - h},
                        {c.x - h, c.y + v, c.z - h},
                        {c.x + h, c.y + v, c.z - h},
                        {c.x + h, c.y - v, c.z - h}}},
                      meshData);
}

MeshData* Block::FaceDataWest(RuVoxel::Chunk*, int x, int y, int z, MeshData* meshData) {
    glm::vec3 c = Centre(x, y, z);
    float h = halfVoxSizeX, v = halfVoxSizeY;
    return AppendQuad(Direction::west,
                      {{{c.x - h, c.y - v, c.z + h},
                        {c.x - h, c.y + v, c.z + h},
                        {c.x - h, c.y + v, c.z - h},
                        {c.x - h, c.y - v, c.z - h}}},
                      meshData);
}

MeshData* Block::BlockData(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) {
    meshData->useRenderDataForCol = true;
    // Returning here also means that the slot at y - 1, below the world, is not asked for.
    if (y == 0) {
        // The bottom layer never shows its sides or its bottom.
        if (!HidesFace(chunk->GetBlock(x, y + 1, z), Direction::down))
            meshData = FaceDataUp(chunk, x, y, z, meshData);
        return meshData;
    }
    return CulledFaces(chunk, x, y, z, meshData);
}

// Each face asks the neighbour about the side that touches it, which is the opposite one: the east
// face is hidden by the west side of the block at x + 1. A block in open air draws six faces, one
// enclosed by solid blocks none. At a chunk's edge the coordinates lie one step outside it, as
// with x - 1 = -1, so GetBlock has to accept those.
MeshData* Block::CulledFaces(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) {
    if (!HidesFace(chunk->GetBlock(x, y + 1, z), Direction::down))
        meshData = FaceDataUp(chunk, x, y, z, meshData);
    if (!HidesFace(chunk->GetBlock(x, y - 1, z), Direction::up))
        meshData = FaceDataDown(chunk, x, y, z, meshData);
    if (!HidesFace(chunk->GetBlock(x, y, z + 1), Direction::south))
        meshData = FaceDataNorth(chunk, x, y, z, meshData);
    if (!HidesFace(chunk->GetBlock(x + 1, y, z), Direction::west))
        meshData = FaceDataEast(chunk, x, y, z, meshData);
    if (!HidesFace(chunk->GetBlock(x, y, z - 1), Direction::north))
        meshData = FaceDataSouth(chunk, x, y, z, meshData);
    if (!HidesFace(chunk->GetBlock(x - 1, y, z), Direction::east))
        meshData = FaceDataWest(chunk, x, y, z, meshData);
    return meshData;
}

// Turns a tile's column and row into the corners of its square in the texture. With a tile size of
// 0.125, column 3 spans u from 0.375 to 0.5. Rows count downwards: adding one to tile.y lowers v
// by one tile. The same size is used for both axes.
std::array<glm::vec2, 4> Block::FaceUVs(Direction direction) {
    Tile tile = TexturePosition(direction);
    const float s = tileSizeX;
    // In floating point: a tile from a damaged record may be any integer.
    float left = static_cast<float>(tile.x) * s;
    float bottom = (static_cast<float>(tilesInTextureY) - static_cast<float>(tile.y)) * s;
    return {{{left + s, bottom}, {left + s, bottom + s}, {left, bottom + s}, {left, bottom}}};
}

bool Block::IsSolid(Direction) {
    return true;
}
Tile Block::TexturePosition(Direction) {
    return {0, 0};
}
void Block::OnDestroy() {}

// Six tiles side by side hold a cube's faces in the order up, down, north, east, south, west. With
// first at {4, 2}, the south face is {8, 2}.
Tile CubeCell(Tile first, Direction direction) {
    switch (direction) {
    case Direction::up:
        return first;
    case Direction::down:
        return {first.x + 1, first.y};
    case Direction::north:
        return {first.x + 2, first.y};
    case Direction::east:
        return {first.x + 3, first.y};
    case Direction::south:
        return {first.x + 4, first.y};
    case Direction::west:
        return {first.x + 5, first.y};
    }
    // Reached only by a value outside the six directions.
    return {0, 0};
}

// An empty slot hides nothing, so faces towards it are drawn. The side is named from the
// neighbour's point of view, not from that of the block being drawn.
bool HidesFace(const BlockRef& neighbour, Direction sideOfNeighbour) {
    return neighbour && neighbour->IsSolid(sideOfNeighbour);
}
