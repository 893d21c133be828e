#include "blocks/BlockFire.h"

#include "blocks/BlockWater.h"
#include "blocks/Facing.h"
#include "engine/core/GameObject.h"
#include "generation/TerrainGen.h"
#include "world/BlockAir.h"
#include "world/Chunk.h"
#include "world/Terrain.h"

#include <algorithm>

std::vector<Ref<BlockFire>> BlockFire::FireList;

BlockFire::BlockFire(BlockRef covered)
    : overrideBlock(std::move(covered)), yRot(Facing::OffsetYRot(Facing::PlayerHeading())) {
    isFire = true;
    FireList.push_back(Ref<BlockFire>(this));
}

void BlockFire::OnUpdate(float deltaTime) {
    std::size_t index = 0;
    while (index < FireList.size()) {
        // Held, since burning out drops the fire from the list and from its slot.
        Ref<BlockFire> fire = FireList[index];
        fire->AdvanceFire(deltaTime);
        // A fire that burned out left the list; the next one now sits at this index.
        if (index < FireList.size() && FireList[index] == fire)
            ++index;
    }
}

bool BlockFire::AdvanceFire(float deltaTime) {
    destroyCount_ += deltaTime;
    igniteCount_ += deltaTime;
    if (igniteCount_ >= timeTillIgnite) {
        igniteCount_ = 0.0f;
        Terrain::IgniteNeighbours(worldPos_, chunk_.get());
    }
    if (destroyCount_ < timeTillDestroyed)
        return false;
    // Without a chunk these write nothing and the fire starts another cycle.
    if (static_cast<float>(worldPos_.y) <= TerrainGen::waterHeight) {
        // Below the water line water written onto the burning cell would land on top of it and
        // leave the fire burning for ever; clearing the cell first lets the water take its place.
        Terrain::SetBlockFromUser(worldPos_, chunk_.get(), MakeRef<BlockAir>());
        Terrain::SetBlockFromUser(worldPos_, chunk_.get(), MakeRef<BlockWater>());
    } else {
        Terrain::SetBlockFromUser(worldPos_, chunk_.get(), MakeRef<BlockAir>());
    }
    destroyCount_ = 0.0f;
    return true;
}

void BlockFire::OnDestroy() {
    Ref<BlockFire> self(this); // the list may hold the last reference
    auto listed = std::find(FireList.begin(), FireList.end(), self);
    if (listed != FireList.end())
        FireList.erase(listed);
    flames_.Destroy();
    if (overrideBlock) {
        overrideBlock->OnDestroy();
        overrideBlock.reset();
    }
}

void BlockFire::SpawnFlames(RuVoxel::Chunk& chunk, int x, int y, int z) {
    chunk_ = &chunk;
    flames_.Spawn(chunk, "FIRE", "Objects/Fire", Centre(x, y, z),
                  {0.0f, static_cast<float>(yRot), 0.0f});
    worldPos_ = Terrain::GetBlockPos(flames_.holder()->transform().position());
}

MeshData* BlockFire::BlockData(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) {
    if (!flames_.exists() && chunk)
        SpawnFlames(*chunk, x, y, z);
    // A fire loaded without a covered block (a damaged file) shows nothing.
    if (!overrideBlock)
        return meshData;
    return overrideBlock->BlockData(chunk, x, y, z, meshData);
}

// Everything else is the covered block's.
bool BlockFire::IsWater() {
    return overrideBlock && overrideBlock->IsWater();
}
bool BlockFire::IsTransparent() {
    return overrideBlock && overrideBlock->IsTransparent();
}
bool BlockFire::ShouldCollide() {
    return !overrideBlock || overrideBlock->ShouldCollide();
}
bool BlockFire::IsGrass() {
    return overrideBlock && overrideBlock->IsGrass();
}
// So a fire can be neither lit again nor spread into.
bool BlockFire::IsFlammable() {
    return false;
}
bool BlockFire::IsSolid(Direction direction) {
    return overrideBlock && overrideBlock->IsSolid(direction);
}
Tile BlockFire::TexturePosition(Direction direction) {
    return overrideBlock ? overrideBlock->TexturePosition(direction) : Tile{};
}
std::array<glm::vec2, 4> BlockFire::FaceUVs(Direction direction) {
    return overrideBlock ? overrideBlock->FaceUVs(direction) : Block::FaceUVs(direction);
}

MeshData* BlockFire::FaceDataUp(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) {
    return overrideBlock ? overrideBlock->FaceDataUp(chunk, x, y, z, meshData) : meshData;
}
MeshData* BlockFire::FaceDataDown(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) {
    return overrideBlock ? overrideBlock->FaceDataDown(chunk, x, y, z, meshData) : meshData;
}
MeshData* BlockFire::FaceDataNorth(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) {
    return overrideBlock ? overrideBlock->FaceDataNorth(chunk, x, y, z, meshData) : meshData;
}
MeshData* BlockFire::FaceDataEast(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) {
    return overrideBlock ? overrideBlock->FaceDataEast(chunk, x, y, z, meshData) : meshData;
}
MeshData* BlockFire::FaceDataSouth(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) {
    return overrideBlock ? overrideBlock->FaceDataSouth(chunk, x, y, z, meshData) : meshData;
}
MeshData* BlockFire::FaceDataWest(RuVoxel::Chunk* chunk, int x, int y, int z, MeshData* meshData) {
    return overrideBlock ? overrideBlock->FaceDataWest(chunk, x, y, z, meshData) : meshData;
}
