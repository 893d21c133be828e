#include "generation/WorldTemplates.h"

#include "engine/core/GameObject.h"
#include "world/BlockObj.h"
#include "world/BlockType.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace WorldTemplates {
namespace {

using Entry = std::function<BlockObj*(BlockType)>;

Structure Empty(int width, int height, int depth) {
    Structure structure;
    structure.width = width;
    structure.height = height;
    structure.depth = depth;
    structure.voxels.assign(static_cast<std::size_t>(width * height * depth), nullptr);
    return structure;
}

void Put(Structure& structure, int x, int y, int z, BlockObj* voxel) {
    structure.voxels[static_cast<std::size_t>(structure.CalcIndex(x, y, z))] = voxel;
}

// A fixed scatter so crowns lose a few edge leaves without looking cut from a box; the same
// every run.
bool Ragged(int x, int y, int z, int salt) {
    auto h =
        static_cast<std::uint32_t>(x * 73856093 ^ y * 19349663 ^ z * 83492791 ^ salt * 2654435);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 7u) < 3u;
}

// A trunk of `trunk` cells topped by a rounded crown `crown` layers high that starts two cells
// below the top of the trunk.
Structure BroadTree(const Entry& entry, int width, int trunk, int crown, int salt) {
    const int height = trunk + crown - 2, centre = width / 2;
    Structure tree = Empty(width, height, width);
    const float radius = static_cast<float>(centre) + 0.45f;
    for (int y = trunk - 2; y < height; ++y) {
        // 0 at the crown's base, 1 at its top; the crown is widest a third of the way up.
        float t = static_cast<float>(y - (trunk - 2)) / static_cast<float>(crown - 1);
        float layer =
            radius * std::sqrt(std::max(0.0f, 1.0f - std::pow((t - 0.35f) / 0.75f, 2.0f)));
        for (int x = 0; x < width; ++x)
            for (int z = 0; z < width; ++z) {
                float dx = static_cast<float>(x - centre), dz = static_cast<float>(z - centre);
                float distance = std::sqrt(dx * dx + dz * dz);
                if (distance > layer + 0.3f)
                    continue;
                if (distance > layer - 0.7f && Ragged(x, y, z, salt))
                    continue;
                Put(tree, x, y, z, entry(BlockType::Leaves));
            }
    }
    for (int y = 0; y < trunk; ++y)
        Put(tree, centre, y, centre, entry(BlockType::Bark));
    return tree;
}

// A straight trunk in a stack of narrowing tiers of leaves, with a single leaf on top.
Structure Pine(const Entry& entry, int width, int height) {
    const int centre = width / 2;
    Structure pine = Empty(width, height, width);
    for (int y = 2; y < height - 1; ++y) {
        // Tiers step in every other layer and shrink towards the top.
        int tier = (height - 1 - y) * centre / (height - 3);
        int radius = (y % 2 == 0) ? tier : std::max(0, tier - 1);
        for (int x = 0; x < width; ++x)
            for (int z = 0; z < width; ++z) {
                int dx = std::abs(x - centre), dz = std::abs(z - centre);
                if (dx + dz <= radius + (radius > 1 ? 1 : 0) && std::max(dx, dz) <= radius)
                    Put(pine, x, y, z, entry(BlockType::Leaves));
            }
    }
    for (int y = 0; y < height - 1; ++y)
        Put(pine, centre, y, centre, entry(BlockType::Bark));
    Put(pine, centre, height - 1, centre, entry(BlockType::Leaves));
    return pine;
}

Structure Single(const Entry& entry, BlockType type) {
    Structure plant = Empty(1, 1, 1);
    Put(plant, 0, 0, 0, entry(type));
    return plant;
}

// Seaweed grows from the sea floor at heights 5 and 6 and has to stay under the water cell at 10.
Structure Weed(const Entry& entry, int height, BlockType top) {
    Structure weed = Empty(1, height, 1);
    for (int y = 0; y + 1 < height; ++y)
        Put(weed, 0, y, 0, entry(BlockType::Seaweed));
    Put(weed, 0, height - 1, 0, entry(top));
    return weed;
}

} // namespace

Lists Build(const Entry& entry) {
    Lists lists;
    lists.trees = {BroadTree(entry, 3, 3, 4, 1), BroadTree(entry, 5, 4, 5, 2),
                   BroadTree(entry, 5, 5, 6, 3), BroadTree(entry, 7, 6, 7, 4)};
    lists.pines = {Pine(entry, 3, 7), Pine(entry, 5, 9), Pine(entry, 5, 12)};
    // Single cells: a wider tuft would overwrite the tops of higher neighbours with plants.
    lists.grass = {Single(entry, BlockType::GrassPlant), Single(entry, BlockType::FlowerPlant),
                   Single(entry, BlockType::GrassPlant), Single(entry, BlockType::Fairy)};
    lists.seaweed = {Weed(entry, 3, BlockType::Seaweed), Weed(entry, 2, BlockType::SeaweedFish),
                     Weed(entry, 2, BlockType::SeaweedSeahorse)};
    return lists;
}

void Configure(World& world, engine::GameObject& palette) {
    constexpr BlockType kinds[] = {
        BlockType::Leaves, BlockType::Bark,    BlockType::GrassPlant,      BlockType::FlowerPlant,
        BlockType::Fairy,  BlockType::Seaweed, BlockType::SeaweedSeahorse, BlockType::SeaweedFish};
    std::vector<std::pair<BlockType, BlockObj*>> entries;
    for (BlockType kind : kinds) {
        auto* holder = engine::GameObject::Create(std::string(BlockTypeName(kind)), &palette);
        auto& voxel = holder->AddComponent<BlockObj>();
        voxel.type = kind;
        entries.emplace_back(kind, &voxel);
    }
    Lists lists = Build([&entries](BlockType type) -> BlockObj* {
        for (auto& [kind, voxel] : entries)
            if (kind == type)
                return voxel;
        return nullptr;
    });
    world.Trees = std::move(lists.trees);
    world.PineTrees = std::move(lists.pines);
    world.Grass = std::move(lists.grass);
    world.Seaweed = std::move(lists.seaweed);
}

} // namespace WorldTemplates
