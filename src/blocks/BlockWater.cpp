#include "blocks/BlockWater.h"

#include "world/Chunk.h"
#include "world/MeshData.h"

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
    return AppendQuad(Direction::up,
                      {{{c.x - h, top, c.z + h},
                        {c.x + h, top, c.z + h},
                        {c.x + h, top, c.z - h},
                        {c.x - h, top, c.z - h}}},
                      meshData);
}
