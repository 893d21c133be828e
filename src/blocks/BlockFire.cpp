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
    listed_ = true;
}

void BlockFire::OnUpdate(float deltaTime) {
    int actionsLeft = actionsPerFrame;
    walking_ = true;
    // By index and while below the current size: fires lit during the walk are appended and
    // advanced in the same frame. Fires that go out meanwhile stay in the list until the sweep
    // below, so a plain pointer stays valid.
    for (std::size_t index = 0; index < FireList.size(); ++index) {
        BlockFire* fire = FireList[index].get();
        if (!fire->listed_)
            continue;
        if (!fire->HoldsItsCell()) {
            fire->GoOut();
            continue;
        }
        fire->Tick(deltaTime);
        // A step owed beyond this frame's share is carried out in a later one.
        if (fire->Due() && actionsLeft > 0) {
            --actionsLeft;
            fire->Act();
        }
    }
    walking_ = false;
    std::erase_if(FireList, [](const Ref<BlockFire>& fire) { return !fire->listed_; });
}

void BlockFire::ClearFires() {
    std::vector<Ref<BlockFire>> fires;
    fires.swap(FireList);
    for (const Ref<BlockFire>& fire : fires)
        fire->listed_ = false;
}

void BlockFire::Tick(float deltaTime) {
    destroyCount_ += deltaTime;
    igniteCount_ += deltaTime;
}

bool BlockFire::Due() const {
    return igniteCount_ >= timeTillIgnite || destroyCount_ >= timeTillDestroyed;
}

bool BlockFire::AdvanceFire(float deltaTime) {
    if (!HoldsItsCell()) {
        GoOut();
        return false;
    }
    Tick(deltaTime);
    return Act();
}

bool BlockFire::Act() {
    if (igniteCount_ >= timeTillIgnite) {
        igniteCount_ = 0.0f;
        Terrain::IgniteNeighbours(worldPos_, chunk_.get());
    }
    if (destroyCount_ < timeTillDestroyed)
        return false;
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

void BlockFire::Occupy(RuVoxel::Chunk& chunk, int x, int y, int z) {
    chunk_ = &chunk;
    worldPos_ = {chunk.worldPos.x + x, chunk.worldPos.y + y, chunk.worldPos.z + z};
}

bool BlockFire::HoldsItsCell() const {
    RuVoxel::Chunk* chunk = chunk_.get();
    if (!chunk || !chunk->world)
        return false;
    const int x = worldPos_.x - chunk->worldPos.x, y = worldPos_.y - chunk->worldPos.y,
              z = worldPos_.z - chunk->worldPos.z;
    return RuVoxel::Chunk::InRange(x, y, z) && chunk->Slot(x, y, z).get() == this;
}

void BlockFire::Unlist() {
    if (!listed_)
        return;
    listed_ = false;
    if (walking_)
        return;
    auto listed = std::find(FireList.begin(), FireList.end(), Ref<BlockFire>(this));
    if (listed != FireList.end())
        FireList.erase(listed);
}

void BlockFire::GoOut() {
    Ref<BlockFire> self(this); // the list may hold the last reference
    Unlist();
    flames_.Destroy();
}

void BlockFire::OnDestroy() {
    GoOut();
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
