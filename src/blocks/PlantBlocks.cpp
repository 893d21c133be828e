/*
 * Builds the crossed quads of plants and manages the particle effects some of them carry. The four
 * side hooks each append one quad, while the top and bottom hooks append nothing. Kinds with an
 * effect use the top hook as their cue instead: it calls SpawnEffect, which passes the mesh
 * through untouched. EffectPlant is not a block itself, so each such kind must forward both
 * FaceDataUp and OnDestroy to it.
 */
#include "blocks/PlantBlocks.h"

#include "world/MeshData.h"

bool PlantBlock::IsTransparent() {
    return true;
}
bool PlantBlock::ShouldCollide() {
    return false;
}
bool PlantBlock::IsGrass() {
    // Inherited by each kind here, seaweed and corn included, so it does not single out grass.
    return true;
}
bool PlantBlock::IsSolid(Direction) {
    return false;
}

MeshData* PlantBlock::FaceDataUp(RuVoxel::Chunk*, int, int, int, MeshData* meshData) {
    return meshData;
}
MeshData* PlantBlock::FaceDataDown(RuVoxel::Chunk*, int, int, int, MeshData* meshData) {
    return meshData;
}

// halfVoxSizeX serves the height too: the cross fills the cell.
MeshData* PlantBlock::FaceDataNorth(RuVoxel::Chunk*, int x, int y, int z, MeshData* meshData) {
    // The quad lies in the plane through the cell's centre, not on its north side. With h = 0.5
    // and a centre of (4, 10, 7) it spans x 3.5 to 4.5 and y 9.5 to 10.5 at z = 7.
    glm::vec3 c = Centre(x, y, z);
    float h = halfVoxSizeX;
    return AppendQuad(Direction::north,
                      {{{c.x + h, c.y - h, c.z},
                        {c.x + h, c.y + h, c.z},
                        {c.x - h, c.y + h, c.z},
                        {c.x - h, c.y - h, c.z}}},
                      meshData);
}

MeshData* PlantBlock::FaceDataEast(RuVoxel::Chunk*, int x, int y, int z, MeshData* meshData) {
    glm::vec3 c = Centre(x, y, z);
    float h = halfVoxSizeX;
    return AppendQuad(Direction::east,
                      {{{c.x, c.y - h, c.z - h},
                        {c.x, c.y + h, c.z - h},
                        {c.x, c.y + h, c.z + h},
                        {c.x, c.y - h, c.z + h}}},
                      meshData);
}

MeshData* PlantBlock::FaceDataSouth(RuVoxel::Chunk*, int x, int y, int z, MeshData* meshData) {
    // The same rectangle as the north quad with its corners listed from the other end, which
    // reverses the winding; changing one without the other would pull the two sides of the plant
    // apart.
    glm::vec3 c = Centre(x, y, z);
    float h = halfVoxSizeX;
    return AppendQuad(Direction::south,
                      {{{c.x - h, c.y - h, c.z},
                        {c.x - h, c.y + h, c.z},
                        {c.x + h, c.y + h, c.z},
                        {c.x + h, c.y - h, c.z}}},
                      meshData);
}

MeshData* PlantBlock::FaceDataWest(RuVoxel::Chunk*, int x, int y, int z, MeshData* meshData) {
    glm::vec3 c = Centre(x, y, z);
    float h = halfVoxSizeX;
    return AppendQuad(Direction::west,
                      {{{c.x, c.y - h, c.z + h},
                        {c.x, c.y + h, c.z + h},
                        {c.x, c.y + h, c.z - h},
                        {c.x, c.y - h, c.z - h}}},
                      meshData);
}

MeshData* EffectPlant::SpawnEffect(RuVoxel::Chunk* chunk, int x, int y, int z, float halfHeight,
                                   const char* holderName, const char* templatePath,
                                   MeshData* meshData) {
    // The hook can run again for the same block, so an effect that already exists is kept rather
    // than doubled. Without a chunk nothing is spawned, and a later call may still do it. With a
    // half height of 0.5, a plant at y = 10 gets its effect at 10.6.
    if (!effect_.exists() && chunk)
        effect_.Spawn(*chunk, holderName, templatePath,
                      {static_cast<float>(x), static_cast<float>(y) + halfHeight + 0.1f,
                       static_cast<float>(z)});
    return meshData;
}

bool BlockCrabGrass::IsFlammable() {
    return true;
}
bool BlockFlower::IsFlammable() {
    return true;
}

bool BlockFairyFlower::IsFlammable() {
    return true;
}
MeshData* BlockFairyFlower::FaceDataUp(RuVoxel::Chunk* chunk, int x, int y, int z,
                                       MeshData* meshData) {
    return SpawnEffect(chunk, x, y, z, halfVoxSizeY, "FAIRY", "Particles/Fairy", meshData);
}
// The effect is an object apart from the chunk's mesh, so it is taken down here with the block.
void BlockFairyFlower::OnDestroy() {
    DestroyEffect();
}

MeshData* BlockSeaweedFish::FaceDataUp(RuVoxel::Chunk* chunk, int x, int y, int z,
                                       MeshData* meshData) {
    return SpawnEffect(chunk, x, y, z, halfVoxSizeY, "Fish", "Particles/Fish", meshData);
}
void BlockSeaweedFish::OnDestroy() {
    DestroyEffect();
}

MeshData* BlockSeaweedSeahorse::FaceDataUp(RuVoxel::Chunk* chunk, int x, int y, int z,
                                           MeshData* meshData) {
    return SpawnEffect(chunk, x, y, z, halfVoxSizeY, "Seahorse", "Particles/Seahorse", meshData);
}
void BlockSeaweedSeahorse::OnDestroy() {
    DestroyEffect();
}

bool BlockDaffodil::IsFlammable() {
    return true;
}
bool BlockDaisy::IsFlammable() {
    return true;
}
bool BlockBluebell::IsFlammable() {
    return true;
}
bool BlockCorn::IsFlammable() {
    return true;
}
bool BlockRose::IsFlammable() {
    return true;
}
