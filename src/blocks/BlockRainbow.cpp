/*
 * Fixes the model's turn at construction and spawns the model from the up face, so a cell whose up
 * face is never meshed gets none.
 */
#include "blocks/BlockRainbow.h"

#include "blocks/Facing.h"

BlockRainbow::BlockRainbow() : yRot(Facing::OffsetYRot(Facing::PlayerHeading())) {}

bool BlockRainbow::IsTransparent() {
    return true;
}
bool BlockRainbow::ShouldCollide() {
    return false;
}
bool BlockRainbow::IsSolid(Direction) {
    return false;
}
// Blank cells: only the model shows.
Tile BlockRainbow::TexturePosition(Direction direction) {
    return CubeCell({42, 19}, direction);
}

MeshData* BlockRainbow::FaceDataUp(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) {
    // The model outlives a single meshing; later calls find it and append only the face.
    if (!model_.exists() && chunk)
        model_.Spawn(*chunk, "RAINBOW", "Objects/Rainbow", Centre(x, y, z),
                     {0.0f, static_cast<float>(yRot), 0.0f});
    return Block::FaceDataUp(chunk, x, y, z, meshData);
}

void BlockRainbow::OnDestroy() {
    model_.Destroy();
}
