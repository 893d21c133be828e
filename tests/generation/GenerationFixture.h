#pragma once

#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "generation/TerrainGen.h"
#include "generation/WorldTemplates.h"
#include "world/BlockObj.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <map>

// A world whose chunks are filled by the terrain generator with the world's own templates, plus
// catalogue entries for building test templates. The random generator is seeded, so the random
// details repeat from run to run.
class GenerationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Random::InitState(20261223);
        world = &engine::GameObject::Create("World")->AddComponent<World>();
        palette = engine::GameObject::Create("Template voxels");
        WorldTemplates::Configure(*world, *palette);
        world->generateChunk = TerrainGen::Generate;
    }

    RuVoxel::Chunk& Generate(int x, int z) {
        world->CreateChunk(x, 0, z);
        return *world->GetChunk(x, 0, z);
    }

    // An empty chunk that the generator has not touched.
    RuVoxel::Chunk& EmptyChunk(int x, int z) {
        world->generateChunk = nullptr;
        world->CreateChunk(x, 0, z);
        world->generateChunk = TerrainGen::Generate;
        return *world->GetChunk(x, 0, z);
    }

    BlockObj* Voxel(BlockType type) {
        auto found = voxels.find(type);
        if (found != voxels.end())
            return found->second;
        auto& entry = engine::GameObject::Create("voxel", palette)->AddComponent<BlockObj>();
        entry.type = type;
        return voxels[type] = &entry;
    }

    // A width x height x depth box of one voxel type.
    Structure Box(int width, int height, int depth, BlockType type) {
        Structure box;
        box.width = width;
        box.height = height;
        box.depth = depth;
        box.voxels.assign(static_cast<std::size_t>(width * height * depth), Voxel(type));
        return box;
    }

    template <typename T>
    static bool Is(const BlockRef& block) {
        return dynamic_cast<T*>(block.get()) != nullptr;
    }

    World* world = nullptr;
    engine::GameObject* palette = nullptr;
    std::map<BlockType, BlockObj*> voxels;
};

// Chunk origins whose land the fixed seed makes known: the start area is open sea, a lava
// plateau and high land lie to the east.
inline constexpr int kSeaChunk[2] = {-30, 0};
inline constexpr int kLavaChunks[][2] = {{70, 20}, {80, 20}};

// The generator with the world's templates and caves switched off, so the terrain itself can
// be checked column by column.
inline TerrainGen GeneratorOf(const World& world) {
    TerrainGen generator;
    generator.Trees = world.Trees;
    generator.PineTrees = world.PineTrees;
    generator.Grass = world.Grass;
    generator.Seaweed = world.Seaweed;
    generator.wormChance = -1.0f; // a random real can be exactly 0
    return generator;
}
