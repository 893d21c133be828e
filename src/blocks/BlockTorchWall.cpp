/*
 * Meshes the cell as blank culled faces and hangs a torch model with a light in it. The heading at
 * construction decides the model's turn. The model is spawned once, at the first meshing with a
 * chunk, and stays until the block is destroyed.
 */
#include "blocks/BlockTorchWall.h"

#include "blocks/Facing.h"
#include "blocks/TorchLight.h"
#include "engine/core/GameObject.h"
#include "world/MeshData.h"

BlockTorchWall::BlockTorchWall() : yRot(Facing::QuarterTurns(Facing::PlayerHeading()) * 90) {}

bool BlockTorchWall::IsTransparent() {
    return true;
}
bool BlockTorchWall::ShouldCollide() {
    return false;
}
bool BlockTorchWall::IsSolid(Direction) {
    return false;
}
// Blank cells: only the model shows.
Tile BlockTorchWall::TexturePosition(Direction direction) {
    return CubeCell({42, 19}, direction);
}

MeshData* BlockTorchWall::BlockData(RuVoxel::Chunk* chunk, int x, int y, int z,
                                    MeshData* meshData) {
    meshData->useRenderDataForCol = true;
    meshData = CulledFaces(chunk, x, y, z, meshData);
    if (!torch_.exists() && chunk) {
        torch_.Spawn(*chunk, "WALL TORCH", "Objects/WallTorch", Centre(x, y, z),
                     {0.0f, static_cast<float>(yRot), 0.0f});
        engine::GameObject* holder = torch_.holder();
        // The light goes on the model's first child, not on the holder itself; a model without
        // children gets no light.
        if (!holder->children().empty())
            AddTorchLight(*holder->children().front(), lightIntensity, lightRange);
    }
    return meshData;
}

void BlockTorchWall::OnDestroy() {
    torch_.Destroy();
}
