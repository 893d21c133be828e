#include "world/Chunk.h"

#include "blocks/BlockFire.h"
#include "engine/core/GameObject.h"
#include "generation/TerrainGen.h"
#include "world/BlockAir.h"
#include "world/World.h"

#include <algorithm>

namespace RuVoxel {

namespace {

bool IsAirBlock(const BlockRef& block) {
    return dynamic_cast<BlockAir*>(block.get()) != nullptr;
}

} // namespace

Chunk::Chunk() : blocks(static_cast<std::size_t>(chunkSizeX * chunkSizeY * chunkSizeZ)) {}

BlockRef Chunk::GetBlock(int x, int y, int z) {
    if (InRange(x, y, z))
        return Peek(x, y, z);
    if (!world)
        return MakeRef<BlockAir>();
    return world->GetBlock(x + worldPos.x, y + worldPos.y, z + worldPos.z);
}

void Chunk::SetBlock(int x, int y, int z, BlockRef block, bool onlyIfEmpty) {
    if (!InRange(x, y, z)) {
        if (world)
            world->SetBlock(x + worldPos.x, y + worldPos.y, z + worldPos.z, std::move(block),
                            onlyIfEmpty);
        return;
    }
    if (!onlyIfEmpty || !Peek(x, y, z)) {
        Slot(x, y, z) = std::move(block);
        ++editCount;
    }
    update = true;
}

void Chunk::SetBlockFromUser(int x, int y, int z, BlockRef block) {
    if (!InRange(x, y, z)) {
        if (world)
            world->SetBlockFromUser(x + worldPos.x, y + worldPos.y, z + worldPos.z,
                                    std::move(block));
        return;
    }
    ApplyReplacementRules(x, y, z, std::move(block));
    ++editCount;
    updateFromUser = true;
}

void Chunk::ApplyReplacementRules(int x, int y, int z, BlockRef block) {
    BlockRef& slot = Slot(x, y, z);
    if (!slot) {
        Store(x, y, z, std::move(block));
        return;
    }
    auto* fire = dynamic_cast<BlockFire*>(block.get());
    if (IsAirBlock(block) || IsAirBlock(slot) || fire ||
        static_cast<float>(y) == TerrainGen::waterHeight) {
        // A fire covers the old block and keeps it alive, so it is not told; a fire covering
        // some other block has nothing to keep it for.
        if (!fire || fire->overrideBlock != slot)
            slot->OnDestroy();
        Store(x, y, z, std::move(block));
        return;
    }
    if (slot->IsGrass()) {
        slot->OnDestroy();
        Store(x, y, z, std::move(block));
        RaiseHeights(x, y, z);
        return;
    }
    // Anything else lands on top; at the top of the world it is dropped. What it lands on goes
    // exactly as if it had been dug: a block overwritten silently would leave its light, models
    // and list entries behind.
    if (!InRangeY(y + 1))
        return;
    if (const BlockRef& above = Peek(x, y + 1, z))
        above->OnDestroy();
    Store(x, y + 1, z, std::move(block));
    RaiseHeights(x, y + 1, z);
}

void Chunk::Store(int x, int y, int z, BlockRef block) {
    if (auto* fire = dynamic_cast<BlockFire*>(block.get()))
        fire->Occupy(*this, x, y, z);
    Slot(x, y, z) = std::move(block);
}

void Chunk::RaiseHeights(int x, int y, int z) {
    maxHeight = std::max(maxHeight, y);
    int& column = BlockHeights[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)];
    column = std::max(column, y);
}

void Chunk::SetBlocksUnmodified() {
    for (const BlockRef& block : blocks)
        if (block)
            block->changed = false;
}

void Chunk::Update() {
    // Unloaded and going at the end of the frame: meshing now would only bring its blocks back
    // into the world's lists.
    if (gameObject().destroyPending())
        return;
    if (update) {
        update = false;
        StartRoutine(RebuildMeshesRoutine());
    } else if (updateFromUser) {
        updateFromUser = false;
        RebuildMeshesNow();
    }
}

void Chunk::OnDestroy() {
    if (!world)
        return;
    auto found = world->chunks.find(worldPos);
    if (found != world->chunks.end() && found->second == this)
        world->chunks.erase(found);
}

void Chunk::BeginRebuild() {
    maxHeight = std::min(maxHeight, chunkSizeY - 1);
    rendered = true;
}

// Sorted by the block's own answers, in this order: water, solid, walkable transparent, no-walk.
void Chunk::MeshBlock(Rebuild& rebuild, Block& block, int x, int y, int z) {
    if (block.IsWater()) {
        if (!waterChunk)
            CreateWaterChild();
        rebuild.water = block.BlockData(this, x, y, z, rebuild.water);
        rebuild.hasWater = true;
    } else if (!block.IsTransparent()) {
        rebuild.solid = block.BlockData(this, x, y, z, rebuild.solid);
    } else if (block.ShouldCollide()) {
        if (!transparentChunk)
            CreateTransparentChild();
        rebuild.transparent = block.BlockData(this, x, y, z, rebuild.transparent);
        hadTransparency = true;
        rebuild.hasTransparent = true;
    } else {
        if (!transparentNoWalkChunk)
            CreateNoWalkChild();
        rebuild.noWalk = block.BlockData(this, x, y, z, rebuild.noWalk);
        hadNoWalkTransparency = true;
        rebuild.hasNoWalk = true;
    }
}

void Chunk::FinishRebuild(Rebuild& rebuild) {
    ApplySolidMesh(*rebuild.solid, *rebuild.transparent, rebuild.hasTransparent);
    // Without water geometry the water mesh keeps what it had.
    if (rebuild.hasWater)
        ApplyWaterMesh(*rebuild.water);
    if (rebuild.hasTransparent) {
        ApplyTransparentMesh(*rebuild.transparent);
    } else if (hadTransparency) {
        ApplyTransparentMesh(*rebuild.transparent);
        hadTransparency = false;
    }
    if (rebuild.hasNoWalk) {
        ApplyNoWalkMesh(*rebuild.noWalk);
    } else if (hadNoWalkTransparency) {
        ApplyNoWalkMesh(*rebuild.noWalk);
        hadNoWalkTransparency = false;
    }
    // The writes this rebuild shows are done: the slots they opened are packed again.
    blocks.Pack();
}

void Chunk::RebuildMeshesNow() {
    BeginRebuild();
    Rebuild rebuild;
    for (int x = 0; x < chunkSizeX; ++x) {
        for (int z = 0; z < chunkSizeZ; ++z) {
            int top =
                std::min(BlockHeights[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)],
                         chunkSizeY - 1);
            for (int y = 0; y <= top; ++y) {
                // Held for the call: a block's meshing may not pull it out of its slot, but the
                // reference keeps that a non-issue.
                BlockRef block = Peek(x, y, z);
                if (block)
                    MeshBlock(rebuild, *block, x, y, z);
            }
        }
    }
    FinishRebuild(rebuild);
}

engine::Routine Chunk::RebuildMeshesRoutine() {
    BeginRebuild();
    const std::uint64_t editsAtStart = editCount;
    Rebuild rebuild;
    int meshed = 0;
    for (int x = 0; x < chunkSizeX; ++x) {
        for (int z = 0; z < chunkSizeZ; ++z) {
            // Read once per column: writes while the routine waits are seen only below it.
            int top =
                std::min(BlockHeights[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)],
                         chunkSizeY - 1);
            for (int y = 0; y <= top; ++y) {
                BlockRef block = Peek(x, y, z);
                if (!block)
                    continue;
                MeshBlock(rebuild, *block, x, y, z);
                if (++meshed == chunksPerFrame) {
                    co_await engine::EndOfFrame{};
                    meshed = 0;
                }
            }
        }
    }
    // A write while this routine waited has its own rebuild, which may already have finished:
    // showing this older result would undo that write on screen and in the collider.
    if (editCount != editsAtStart)
        co_return;
    FinishRebuild(rebuild);
    co_await engine::EndOfFrame{};
}

} // namespace RuVoxel
