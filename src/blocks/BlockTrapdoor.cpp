#include "blocks/BlockTrapdoor.h"

#include "blocks/Facing.h"

BlockTrapdoor::BlockTrapdoor() : yRot(Facing::OffsetYRot(Facing::PlayerHeading())) {}

bool BlockTrapdoor::IsTransparent() {
    return true;
}
bool BlockTrapdoor::ShouldCollide() {
    return false;
}
bool BlockTrapdoor::IsSolid(Direction) {
    return false;
}
bool BlockTrapdoor::IsFlammable() {
    return true;
}
// Blank cells: only the model shows.
Tile BlockTrapdoor::TexturePosition(Direction direction) {
    return CubeCell({42, 19}, direction);
}

MeshData* BlockTrapdoor::FaceDataUp(RuVoxel::Chunk* chunk, int x, int y, int z,
                                    MeshData* meshData) {
    // The model stands upright in its own frame; the roll of 90 lays it on the cell's floor.
    if (!trapdoor_.exists() && chunk)
        trapdoor_.Spawn(*chunk, "DOOR", "Objects/Trapdoor", Centre(x, y, z),
                        {0.0f, static_cast<float>(yRot), 90.0f});
    return Block::FaceDataUp(chunk, x, y, z, meshData);
}

void BlockTrapdoor::OnDestroy() {
    trapdoor_.Destroy();
}
