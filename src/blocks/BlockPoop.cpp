/*
 * Meshes the cell as blank culled faces and spawns the dropping model once, keeping it until the
 * block is destroyed.
 */
#include "blocks/BlockPoop.h"

#include "world/MeshData.h"

bool BlockPoop::IsTransparent() {
    return true;
}
bool BlockPoop::ShouldCollide() {
    return false;
}
bool BlockPoop::IsSolid(Direction) {
    return false;
}
// Blank cells: only the model shows.
Tile BlockPoop::TexturePosition(Direction direction) {
    return CubeCell({42, 19}, direction);
}

MeshData* BlockPoop::BlockData(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) {
    meshData->useRenderDataForCol = true;
    meshData = CulledFaces(chunk, x, y, z, meshData);
    // Remeshing must not add a second model, and spawning needs a chunk, so a null one only
    // postpones it.
    if (!model_.exists() && chunk)
        model_.Spawn(*chunk, "POOP", "Objects/Poop", Centre(x, y, z));
    return meshData;
}

void BlockPoop::OnDestroy() {
    model_.Destroy();
}
