/*
 * Carries saved progress over into the current preference store. Compile-time tables list block
 * and category pairs tier by tier, and a table of spans puts them in order so that a tier number
 * leads to its list. The update looks for a world on disk, reads the stored creature flags, takes
 * the video total from its caller and writes the results through Serialization. It keeps no state
 * of its own between calls.
 */
#include "persistence/DataVersionUpdater.h"

#include "creatures/Creature.h"
#include "engine/core/Paths.h"
#include "persistence/PreferenceKeys.h"
#include "persistence/Serialization.h"

#include <array>
#include <filesystem>

namespace {

using T = BlockType;
using C = BlockCategory;

// The number in each array type has to match the entries below it. A longer list fails to compile,
// but a shorter one is padded with value-initialized pairs, which the update would unlock like
// real entries. This tier has ten entries, and the next nine have four each.
constexpr std::array<DataVersionUpdater::Unlock, 10> kTier1 = {{
    {T::BaseBlue, C::Basic},
    {T::AutumLeaves, C::Flower},
    {T::GemBlue, C::Special},
    {T::Bark, C::Basic},
    {T::GrassBlock, C::Basic},
    {T::Gravel, C::Basic},
    {T::GravelGrass, C::Basic},
    {T::Sand, C::Basic},
    {T::Stone, C::Basic},
    {T::DoorBlue, C::House},
}};
constexpr std::array<DataVersionUpdater::Unlock, 4> kTier2 = {{
    {T::BaseBrown, C::Basic},
    {T::Bluebell, C::Flower},
    {T::GemGreen, C::Special},
    {T::DoorGreen, C::House},
}};
constexpr std::array<DataVersionUpdater::Unlock, 4> kTier3 = {{
    {T::BaseGreen, C::Basic},
    {T::Corn, C::Flower},
    {T::GemOrange, C::Special},
    {T::DoorPink, C::House},
}};
constexpr std::array<DataVersionUpdater::Unlock, 4> kTier4 = {{
    {T::BaseIndigo, C::Basic},
    {T::Daffodil, C::Flower},
    {T::GemPurple, C::Special},
    {T::DoorPurple, C::House},
}};
constexpr std::array<DataVersionUpdater::Unlock, 4> kTier5 = {{
    {T::BaseOrange, C::Basic},
    {T::Daisy, C::Flower},
    {T::GemRed, C::Special},
    {T::Door, C::House},
}};
constexpr std::array<DataVersionUpdater::Unlock, 4> kTier6 = {{
    {T::BasePeach, C::Basic},
    {T::FlowerPlant, C::Flower},
    {T::GemWhite, C::Special},
    {T::DoorYellow, C::House},
}};
constexpr std::array<DataVersionUpdater::Unlock, 4> kTier7 = {{
    {T::BasePink, C::Basic},
    {T::GrassPlant, C::Flower},
    {T::Obsidian, C::Special},
    {T::Fence, C::House},
}};
constexpr std::array<DataVersionUpdater::Unlock, 4> kTier8 = {{
    {T::BasePurple, C::Basic},
    {T::CrosshatchPurple, C::Special},
    {T::Leaves, C::Flower},
    {T::HalfRoof, C::House},
}};
constexpr std::array<DataVersionUpdater::Unlock, 4> kTier9 = {{
    {T::BaseRed, C::Basic},
    {T::CrosshatchRed, C::Special},
    {T::Rose, C::Flower},
    {T::Ladder, C::House},
}};
constexpr std::array<DataVersionUpdater::Unlock, 4> kTier10 = {{
    {T::BaseSilver, C::Basic},
    {T::CrosshatchWhite, C::Special},
    {T::Wheat, C::Flower},
    {T::Stairs, C::House},
}};
constexpr std::array<DataVersionUpdater::Unlock, 5> kTier11 = {{
    {T::BaseYellow, C::Basic},
    {T::BrickBlue, C::Basic},
    {T::Fairy, C::Special},
    {T::Torch, C::House},
    {T::WallTorch, C::House},
}};
constexpr std::array<DataVersionUpdater::Unlock, 4> kTier12 = {{
    {T::BrickBrown, C::Basic},
    {T::BrickGreen, C::Basic},
    {T::MulticolourHor, C::Special},
    {T::Trapdoor, C::House},
}};
constexpr std::array<DataVersionUpdater::Unlock, 6> kTier13 = {{
    {T::BrickIndigo, C::Basic},
    {T::BrickOrange, C::Basic},
    {T::Roof, C::House},
    {T::MulticolourVer, C::Special},
    {T::Rainbow, C::Special},
    {T::ScaleBlack, C::Special},
}};
constexpr std::array<DataVersionUpdater::Unlock, 5> kTier14 = {{
    {T::BrickPeach, C::Basic},
    {T::BrickPink, C::Basic},
    {T::ScaleBlue, C::Special},
    {T::SparkleBlack, C::Special},
    {T::SparkleBlue, C::Special},
}};
constexpr std::array<DataVersionUpdater::Unlock, 5> kTier15 = {{
    {T::BrickPurple, C::Basic},
    {T::BrickRed, C::Basic},
    {T::ScaleGreen, C::Special},
    {T::SparkleGreen, C::Special},
    {T::SparkleIndigo, C::Special},
}};
constexpr std::array<DataVersionUpdater::Unlock, 5> kTier16 = {{
    {T::BrickSilver, C::Basic},
    {T::BrickYellow, C::Basic},
    {T::ScaleOrange, C::Special},
    {T::SparkleOrange, C::Special},
    {T::SparklePink, C::Special},
}};
constexpr std::array<DataVersionUpdater::Unlock, 5> kTier17 = {{
    {T::MetalBlue, C::Basic},
    {T::MetalBrown, C::Basic},
    {T::ScaleRed, C::Special},
    {T::SparklePurple, C::Special},
    {T::SparkleRed, C::Special},
}};
constexpr std::array<DataVersionUpdater::Unlock, 5> kTier18 = {{
    {T::Lava, C::Special},
    {T::MetalGreen, C::Basic},
    {T::MetalIndigo, C::Basic},
    {T::SparkleYellow, C::Special},
    {T::WoolBlack, C::Special},
}};
constexpr std::array<DataVersionUpdater::Unlock, 5> kTier19 = {{
    {T::CrosshatchBlue, C::Special},
    {T::MetalOrange, C::Basic},
    {T::MetalPeach, C::Basic},
    {T::WoolOrange, C::Special},
    {T::WoolRed, C::Special},
}};
constexpr std::array<DataVersionUpdater::Unlock, 5> kTier20 = {{
    {T::CrosshatchBrown, C::Special},
    {T::MetalPink, C::Basic},
    {T::MetalPurple, C::Basic},
    {T::WoolBlue, C::Special},
    {T::WoolYellow, C::Special},
}};
constexpr std::array<DataVersionUpdater::Unlock, 5> kTier21 = {{
    {T::CrosshatchBurgundy, C::Special},
    {T::MetalRed, C::Basic},
    {T::MetalSilver, C::Basic},
    {T::MetalYellow, C::Basic},
    {T::Crate, C::Basic},
}};
constexpr std::array<DataVersionUpdater::Unlock, 5> kTier22 = {{
    {T::CrosshatchGreen, C::Special},
    {T::Glass, C::Basic},
    {T::SandBrick, C::Basic},
    {T::SandCobble, C::Basic},
    {T::StoneBrick, C::Basic},
}};
constexpr std::array<DataVersionUpdater::Unlock, 4> kTier23 = {{
    {T::CrosshatchJade, C::Special},
    {T::StoneCobble, C::Basic},
    {T::Wood, C::Basic},
    {T::Poop, C::Special},
}};
// These two entries bring the tables to 112 in total, all reached by a video total of 24 or more.
constexpr std::array<DataVersionUpdater::Unlock, 2> kTier24 = {{
    {T::CrosshatchOrange, C::Special},
    {T::CrosshatchPink, C::Special},
}};

// Position 0 holds tier 1, so the order here decides which blocks a given number of videos earns.
// The spans only point at the arrays above, which live as long as the program. Raising tierCount
// without adding a table here leaves an empty span at the end, and that tier then unlocks nothing.
constexpr std::array<std::span<const DataVersionUpdater::Unlock>, DataVersionUpdater::tierCount>
    kTiers = {
        kTier1,  kTier2,  kTier3,  kTier4,  kTier5,  kTier6,  kTier7,  kTier8,
        kTier9,  kTier10, kTier11, kTier12, kTier13, kTier14, kTier15, kTier16,
        kTier17, kTier18, kTier19, kTier20, kTier21, kTier22, kTier23, kTier24,
};

} // namespace

std::span<const DataVersionUpdater::Unlock> DataVersionUpdater::Tier(int tier) {
    // Tiers count from 1, so 0, negative numbers and anything from 25 up give an empty span
    // instead of an index outside the table.
    if (tier < 1 || tier > tierCount)
        return {};
    return kTiers[static_cast<std::size_t>(tier - 1)];
}

// Runs three independent steps: tutorial flags, creature count, block tiers. The last two run
// whether or not the world is found.
void DataVersionUpdater::OnePointNineUpdate(int videos) {
    // The earlier version ran in landscape with the left side down; the desktop window has no
    // orientation to set.
    std::error_code error;
    // The error_code overload doesn't throw: a failed lookup returns false, and so counts as the
    // world being absent. The tutorial flags then keep whatever was stored before.
    if (std::filesystem::exists(engine::Paths::DataFolder() / "voxelGameSaves" / "world61",
                                error)) {
        Serialization::SetBool(PreferenceKeys::ControlsTutorialComplete, true);
        Serialization::SetBool(PreferenceKeys::DragonTutorialComplete, true);
    }
    int unlocked = 0;
    // Counts afresh from the flag of each kind. The cast needs the kinds to be numbered from 0 to
    // kindCount - 1 without gaps.
    for (int kind = 0; kind < Creature::kindCount; ++kind)
        if (Serialization::GetCreatureUnlocked(static_cast<Creature::CreatureType>(kind)))
            ++unlocked;
    // Hands over the full count, not an increase, so it has to come after the loop.
    Serialization::SetNumberCreaturedUnlocked(unlocked);
    // Tiers add up: 3 videos unlock tiers 1, 2 and 3, which is 10 + 4 + 4 = 18 entries. With a
    // total of 0 or less the loop doesn't start, and totals above 24 stop at the last tier.
    for (int tier = 1; tier <= tierCount && videos >= tier; ++tier)
        for (const auto& [type, category] : Tier(tier))
            Serialization::SetBlockUnlocked(type, category, true);
}
