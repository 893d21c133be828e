#pragma once

#include "world/BlockType.h"
#include "world/Structure.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}
class BlockObj;
class World;

// The world's tree, plant and seaweed templates, made by small deterministic builders so they
// can be tuned by eye. Broad-leaved trees grow with their index, as the generator picks later
// entries for higher feature values; Grass ends with the rare fairy flower, Seaweed with the rare
// fish and seahorse.
namespace WorldTemplates {

struct Lists {
    std::vector<Structure> trees;
    std::vector<Structure> pines;
    std::vector<Structure> grass;
    std::vector<Structure> seaweed;
};

// `entry` gives the catalogue entry that stands for a voxel type.
Lists Build(const std::function<BlockObj*(BlockType)>& entry);

// Puts one catalogue entry per voxel type under `palette` and hands the lists to the world.
void Configure(World& world, engine::GameObject& palette);

} // namespace WorldTemplates
