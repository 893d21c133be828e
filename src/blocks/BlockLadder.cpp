/*
 * Meshes the cell as blank culled faces and, at the first meshing that has a chunk, spawns the
 * ladder model turned by the heading read at construction.
 */
#include "blocks/BlockLadder.h"

#include "blocks/Facing.h"
#include "world/MeshData.h"

BlockLadder::BlockLadder() : yRot(Facing::QuarterTurns(Facing::PlayerHeading()) * 90) {}

bool BlockLadder::IsTransparent() {
    return true;
}
bool BlockLadder::ShouldCollide() {
    return false;
}
bool BlockLadder::IsSolid(Direction) {
    return false;
}
bool BlockLadder::IsFlammable() {
    return true;
}
// Blank cells: only the model shows.
Tile BlockLadder::TexturePosition(Direction direction) {
    return CubeCell({42, 19}, direction);
}

MeshData* BlockLadder::BlockData(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) {
    meshData->useRenderDataForCol = true;
    meshData = CulledFaces(chunk, x, y, z, meshData);
    // Remeshing calls this again, so the check keeps it to one model; without a chunk, spawning
    // waits for a later meshing.
    if (!ladder_.exists() && chunk)
        ladder_.Spawn(*chunk, "LADDER", "Objects/Ladder", Centre(x, y, z),
                      {0.0f, static_cast<float>(yRot), 0.0f});
    return meshData;
}

void BlockLadder::OnDestroy() {
    ladder_.Destroy();
}
