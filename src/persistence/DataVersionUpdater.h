#pragma once

#include "world/BlockCategory.h"
#include "world/BlockType.h"

#include <span>
#include <utility>

// Carries the data of the game's earlier version over to this one: tutorials already seen, the
// creature count, and the blocks the earlier video counter had earned, tier by tier.
class DataVersionUpdater {
public:
    using Unlock = std::pair<BlockType, BlockCategory>;
    static constexpr int tierCount = 24;

    // `videos` is the earlier version's total of videos watched.
    static void OnePointNineUpdate(int videos);
    // The blocks of tier 1 ... 24, each with the category whose counter it raises.
    static std::span<const Unlock> Tier(int tier);
};
