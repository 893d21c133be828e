#pragma once

#include "blocks/BlockFire.h"
#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "world/Block.h"
#include "world/Chunk.h"
#include "world/MeshData.h"
#include "world/World.h"

#include <algorithm>

// A world component in a fresh engine, with helpers to load chunks and fill them the way the
// generator does (plain writes plus column heights).
class WorldTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        BlockFire::FireList.clear();
        world = &engine::GameObject::Create("World")->AddComponent<World>();
    }
    void TearDown() override { BlockFire::FireList.clear(); }

    RuVoxel::Chunk& AddChunk(int x, int z) {
        world->CreateChunk(x, 0, z);
        return *world->GetChunk(x, 0, z);
    }

    // Plain write at world coordinates that also raises the column height, so the block is
    // meshed.
    void Fill(int x, int y, int z, BlockRef block) {
        world->SetBlock(x, y, z, std::move(block));
        if (RuVoxel::Chunk* chunk = world->GetChunk(x, y, z)) {
            int& height = chunk->BlockHeights[static_cast<std::size_t>(x - chunk->worldPos.x)]
                                             [static_cast<std::size_t>(z - chunk->worldPos.z)];
            height = std::max(height, y);
            chunk->maxHeight = std::max(chunk->maxHeight, y);
        }
    }

    // What a block appends when meshed at its place (chunk-local coordinates).
    static MeshData MeshOf(RuVoxel::Chunk& chunk, int x, int y, int z) {
        MeshData data;
        BlockRef block = chunk.GetBlock(x, y, z);
        block->BlockData(&chunk, x, y, z, &data);
        return data;
    }

    // The quads a block appends when meshed at its place in a chunk.
    static std::size_t QuadsOf(RuVoxel::Chunk& chunk, int x, int y, int z) {
        return MeshOf(chunk, x, y, z).quadCount();
    }

    World* world = nullptr;
};
