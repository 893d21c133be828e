#pragma once

#include "creatures/Creature.h"
#include "world/Block.h"
#include "world/WorldPos.h"

#include <memory>
#include <utility>
#include <vector>

namespace RuVoxel {
class Chunk;
}

// The record written to every save file: a chunk's changed blocks under their chunk-local
// positions, or a world's creatures under their positions. Both dictionaries keep the order
// their entries were added in, which is the order they are written and read back.
class Save {
public:
    using BlockMap = std::vector<std::pair<WorldPos, BlockRef>>;
    using CreatureMap = std::vector<std::pair<WorldPos, std::shared_ptr<Creature>>>;

    BlockMap blocks;
    CreatureMap creatures;

    Save() = default;
    // The chunk's changed blocks, x outermost, then y, then z; a burning block becomes air.
    explicit Save(const RuVoxel::Chunk& chunk);
    Save(const Save&) = delete;
    Save& operator=(const Save&) = delete;
    Save(Save&&) = default;
    Save& operator=(Save&&) = default;

    // Adds each creature under its position; the first one at a position wins.
    void SaveCreatures(const std::vector<std::shared_ptr<Creature>>& list);

    // A damaged or hostile file can link its blocks in rings (fences, fires), which counted
    // references alone would never free: cuts each link that closes a ring and keeps the others.
    // Read records go through this before their blocks are used.
    void CutRings();
};
