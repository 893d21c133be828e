/*
 * Narrows the block to a post and, when its up face is first meshed with a chunk, spawns a flame
 * carrying a light.
 */
#include "blocks/BlockTorch.h"

#include "blocks/TorchLight.h"
#include "engine/core/GameObject.h"

BlockTorch::BlockTorch() {
    halfVoxSizeX = 0.1f;
}

bool BlockTorch::IsSolid(Direction) {
    return false;
}
Tile BlockTorch::TexturePosition(Direction direction) {
    return CubeCell({0, 12}, direction);
}

MeshData* BlockTorch::FaceDataUp(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) {
    if (!light_.exists() && chunk) {
        // Half the block's height above the centre puts the flame on the post's top. The light is
        // added afterwards because it needs the spawned holder.
        light_.Spawn(*chunk, "TORCH LIGHT", "Objects/Flame",
                     Centre(x, y, z) + glm::vec3(0, halfVoxSizeY, 0));
        AddTorchLight(*light_.holder(), lightIntensity, lightRange);
    }
    return Block::FaceDataUp(chunk, x, y, z, meshData);
}

void BlockTorch::OnDestroy() {
    light_.Destroy();
}
