/*
 * Adds no vertices and answers false to being solid or flammable.
 */
#include "world/BlockAir.h"

MeshData* BlockAir::BlockData(RuVoxel::Chunk*, int, int, int, MeshData* meshData) {
    return meshData;
}
bool BlockAir::IsSolid(Direction) {
    return false;
}
bool BlockAir::IsFlammable() {
    return false;
}
