/*
 * Hands the mesh data back unchanged; its other answers come from Block.
 */
#include "world/BlockNull.h"

MeshData* BlockNull::BlockData(RuVoxel::Chunk*, int, int, int, MeshData* meshData) {
    return meshData;
}
