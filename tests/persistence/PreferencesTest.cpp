/*
 * Checks how settings, player positions, unlocks and video counters are kept in the key-value
 * preference store. Many tests write through Serialization and read the raw key through
 * Preferences, or the other way round, so they pin the key names as well as the values; renaming a
 * key would orphan what players already have stored. Block unlocks use two keys, a flag named
 * after the type and a counter named after the category, which must stay in step. The later tests
 * run the data upgrade, which turns a count of watched videos into unlocked tiers of blocks, and
 * check the tier lists it draws on.
 */
#include "persistence/DataVersionUpdater.h"
#include "persistence/PreferenceKeys.h"
#include "persistence/SaveFixture.h"
#include "world/BlockObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

using engine::Preferences;
using Kind = Creature::CreatureType;

TEST_F(SaveTest, AFreshInstallReadsTheDefaults) {
    EXPECT_EQ(Serialization::GetQuality(), -1);
    EXPECT_TRUE(Serialization::GetSoundOn());
    EXPECT_EQ(Serialization::GetSensitivity(), 2.0f);
    EXPECT_EQ(Serialization::GetChunkDistanceDivider(), 1.0f);
    EXPECT_EQ(Serialization::GetPlayerPos(*world), glm::vec3(0.0f, 100.0f, 10.0f));
    EXPECT_EQ(Serialization::GetNumberCreaturesUnlocked(), 0);
    EXPECT_EQ(Serialization::GetVideosWatched(BlockCategory::Basic), 0);
    EXPECT_FALSE(Serialization::GetControlsTutorialComplete());
    EXPECT_FALSE(Serialization::GetDragonTutorialComplete());
    EXPECT_EQ(Serialization::GetTimeSinceDragon(), "dragontime");
    EXPECT_FALSE(Serialization::GetRated());
    EXPECT_FALSE(Serialization::GetPrivacyPolicyAgreed());
    // Consent is stored as a text under its own key, not as a 0 or 1 like the sound switch.
    Serialization::SetPrivacyPolicyAgreed();
    EXPECT_EQ(Preferences::GetString("Agree to the privacy policy"), "Agreed");
}

TEST_F(SaveTest, SettingsAndPositionsUseTheirKeys) {
    Serialization::SaveSettings(false, 2, 3.5f);
    EXPECT_EQ(Preferences::GetInt("Quality"), 2);
    // The fallback of 7 tells a stored 0 from a missing key.
    EXPECT_EQ(Preferences::GetInt("SoundOn", 7), 0);
    EXPECT_FALSE(Serialization::GetSoundOn());
    EXPECT_EQ(Serialization::GetSensitivity(), 3.5f);
    world->worldName = "meadow";
    Serialization::SavePlayerPos(*world, 1.5f, 30.0f, -4.0f);
    // The key is built from "Player", the world's name and the axis, so world "meadow" keeps its z
    // under "Playermeadowz" and worlds don't share a position.
    EXPECT_EQ(Preferences::GetFloat("Playermeadowz"), -4.0f);
    EXPECT_EQ(Serialization::GetPlayerPos(*world), glm::vec3(1.5f, 30.0f, -4.0f));
    world->worldName = "world2";
    EXPECT_EQ(Serialization::GetPlayerPos(*world), glm::vec3(0.0f, 100.0f, 10.0f));
    // Only 1 is true.
    Preferences::SetInt("flag", 2);
    // The fallback applies only to a missing key: the stored 2 reads as false even though true is
    // passed.
    EXPECT_FALSE(Serialization::GetBool("flag", true));
    EXPECT_TRUE(Serialization::GetBool("missing", true));
}

// A hand-edited or damaged store: numbers no setting writes count as missing, so the defaults
// apply (with a warning) and the unlocks beside them stay.
TEST_F(SaveTest, NonFiniteAndAbsurdStoredNumbersReadAsMissing) {
    std::filesystem::create_directories(engine::Paths::PreferenceFile().parent_path());
    WriteText(engine::Paths::PreferenceFile(),
              "hatchling-preferences 1\n"
              "f\tSensitivity\tnan\n"
              "f\tChunk Distance Divider\t1e30\n"
              "f\tPlayerworld2x\t1e30\nf\tPlayerworld2y\t13.2\nf\tPlayerworld2z\t5\n"
              "f\tPlayermeadowx\tinf\n"
              "i\tStone\t1\n");
    // Drops the values held in memory, so the reads below come from the file just written by hand.
    Preferences::Reset();
    EXPECT_EQ(Serialization::GetSensitivity(), 2.0f);
    EXPECT_EQ(Serialization::GetChunkDistanceDivider(), 1.0f);
    // One bad axis discards the whole position: y 13.2 and z 5 are usable, but x is 1e30, so the
    // default comes back instead of a mix.
    EXPECT_EQ(Serialization::GetPlayerPos(*world), glm::vec3(0.0f, 100.0f, 10.0f));
    world->worldName = "meadow";
    EXPECT_EQ(Serialization::GetPlayerPos(*world), glm::vec3(0.0f, 100.0f, 10.0f));
    EXPECT_TRUE(Serialization::GetBlockUnlocked(BlockType::Stone, false));
    const std::string log = Log();
    EXPECT_NE(log.find("stored Chunk Distance Divider of 1e+30 is unusable; using 1"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("stored Playerworld2x of position (1e+30, 13.2, 5) is unusable"),
              std::string::npos);
}

TEST_F(SaveTest, APositionOutsideAnyReachableWorldIsNeverWritten) {
    Serialization::SavePlayerPos(*world, 1.5f, 30.0f, -4.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // A single bad axis is enough for refusal, as in (0, 10, -2e6), where x and y are fine. The
    // good position saved first must survive all five attempts.
    for (glm::vec3 bad : {glm::vec3(NAN, 13.2f, NAN), glm::vec3(inf, 10, 0), glm::vec3(0, -inf, 0),
                          glm::vec3(3e9f, 10, 0), glm::vec3(0, 10, -2e6f)})
        Serialization::SavePlayerPos(*world, bad.x, bad.y, bad.z);
    EXPECT_EQ(Serialization::GetPlayerPos(*world), glm::vec3(1.5f, 30.0f, -4.0f));
    ASSERT_TRUE(engine::Preferences::Save());
    std::ifstream file(engine::Paths::PreferenceFile());
    std::string text((std::istreambuf_iterator<char>(file)), {});
    // The search covers the whole file, so a key or world name containing these letters would fail
    // it too.
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
}

TEST_F(SaveTest, UnlockingABlockTwiceCountsItOnce) {
    auto& entry = engine::GameObject::Create("Entry")->AddComponent<BlockObj>();
    entry.type = BlockType::Door;
    entry.category = BlockCategory::House;
    Serialization::SetBlockUnlocked(entry, true);
    EXPECT_TRUE(Serialization::GetBlockUnlocked(entry, false));
    EXPECT_TRUE(entry.CheckIfUnlocked());
    // The second argument is the fallback for a category without a counter; the 1 was counted by
    // the unlock above.
    EXPECT_EQ(Serialization::GetBlocksInCategoryUnlocked(BlockCategory::House, 0), 1);
    Serialization::SetBlockUnlocked(entry, true);
    EXPECT_EQ(Preferences::GetInt("House"), 1);
    EXPECT_EQ(Preferences::GetInt("Door"), 1);
    // Type None and category None share the key "None".
    Serialization::SetBlockUnlocked(BlockType::Stone, BlockCategory::None, true);
    // The unlock of Stone raises the counter of category None to 1, and that same key is the flag
    // of type None, which therefore reads as unlocked.
    EXPECT_EQ(Preferences::GetInt("None"), 1);
    EXPECT_TRUE(Serialization::GetBlockUnlocked(BlockType::None, false));
}

TEST_F(SaveTest, TheStarterKindsAreUnlockedWithoutAKey) {
    for (Kind kind : {Kind::SpyroDragon, Kind::AquaDragon, Kind::BananaDragon}) {
        EXPECT_TRUE(Serialization::GetCreatureUnlocked(kind));
        Serialization::SetCreatureUnlocked(kind, true);
        // Setting a starter kind writes neither its flag nor the "creatures" counter, so the
        // counter covers only kinds unlocked beyond the starters.
        EXPECT_FALSE(Preferences::HasKey(CreatureTypeName(kind)));
    }
    EXPECT_FALSE(Preferences::HasKey("creatures"));
    EXPECT_FALSE(Serialization::GetCreatureUnlocked(Kind::BlueDragon));
    Serialization::SetCreatureUnlocked(Kind::BlueDragon, true);
    Serialization::SetCreatureUnlocked(Kind::BlueDragon, true);
    EXPECT_EQ(Preferences::GetInt("BlueDragon"), 1);
    EXPECT_EQ(Serialization::GetNumberCreaturesUnlocked(), 1);
}

TEST_F(SaveTest, ResettingVideosTouchesOnlyCountersAtOneOrUnset) {
    Preferences::SetInt("basicvideos", 1);
    Preferences::SetInt("housevideos", 2);
    Preferences::SetInt("flowervideos", 5);
    // Category None addresses the counters as a group: the 1 and the unset one become 0, while 2
    // and 5 stay. The fallback of -1 below proves that the 0 is really stored.
    Serialization::SetVideosWatched(0, BlockCategory::None);
    EXPECT_EQ(Preferences::GetInt("basicvideos", -1), 0);
    EXPECT_EQ(Preferences::GetInt("housevideos", -1), 2);
    EXPECT_EQ(Preferences::GetInt("flowervideos", -1), 5);
    EXPECT_EQ(Preferences::GetInt("specialvideos", -1), 0);
    Serialization::SetVideosWatched(4, BlockCategory::Special);
    EXPECT_EQ(Serialization::GetVideosWatched(BlockCategory::Special), 4);
    EXPECT_EQ(Serialization::GetVideosWatched(BlockCategory::None), 0);
    // A write for category value 17 must not land in the Basic counter, which is still 0 from the
    // reset.
    Serialization::SetVideosWatched(9, static_cast<BlockCategory>(17));
    EXPECT_EQ(Serialization::GetVideosWatched(BlockCategory::Basic), 0);
}

TEST_F(SaveTest, TheUpgradeWithThreeVideosUnlocksThreeTiersOnce) {
    Preferences::SetInt("videos", 3);
    Serialization::UpdateSaveData();
    int unlocked = 0;
    for (int type = 0; type <= static_cast<int>(BlockType::None); ++type)
        unlocked += Preferences::GetInt(BlockTypeName(static_cast<BlockType>(type)), 0) == 1;
    // Must equal the sum of the category counters below: 9 + 3 + 3 + 3 = 18.
    EXPECT_EQ(unlocked, 18);
    EXPECT_EQ(Preferences::GetInt("Basic"), 9);
    EXPECT_EQ(Preferences::GetInt("Flower"), 3);
    EXPECT_EQ(Preferences::GetInt("Special"), 3);
    EXPECT_EQ(Preferences::GetInt("House"), 3);
    EXPECT_EQ(Preferences::GetInt("creatures"), 3);
    EXPECT_EQ(Preferences::GetInt("Played 1.9 Updatez"), 1);
    // No folder of an old world exists here, so the tutorial is not marked as done; the next test
    // creates one and expects the opposite.
    EXPECT_FALSE(Preferences::HasKey("ControlsTutorialComplete"));

    // A higher count would earn more tiers, but the upgrade has already run, so the second call
    // must change nothing.
    Preferences::SetInt("videos", 24);
    Serialization::UpdateSaveData();
    EXPECT_EQ(Preferences::GetInt("Basic"), 9);
    EXPECT_FALSE(Serialization::GetBlockUnlocked(BlockType::BaseIndigo, false));
}

TEST_F(SaveTest, TheUpgradeSkipsTypesAlreadyUnlockedAndSeesTheOldWorld) {
    Serialization::SetBlockUnlocked(BlockType::Stone, BlockCategory::Basic, true);
    Serialization::SetCreatureUnlocked(Kind::WhiteDragon, true);
    // Has to exist before the upgrade runs, since finding this folder is what marks both tutorials
    // complete.
    std::filesystem::create_directories(engine::Paths::DataFolder() / "voxelGameSaves" / "world61");
    DataVersionUpdater::OnePointNineUpdate(1);
    EXPECT_EQ(Preferences::GetInt("Basic"), 7); // Stone was counted once already
    // WhiteDragon was counted as 1 beforehand and the upgrade adds three more kinds.
    EXPECT_EQ(Preferences::GetInt("creatures"), 4);
    EXPECT_TRUE(Serialization::GetBool("ControlsTutorialComplete", false));
    EXPECT_TRUE(Serialization::GetBool("DragonTutorialComplete", false));
}

TEST(DataVersionUpdater, TiersListEachTypeOnce) {
    std::set<BlockType> seen;
    std::size_t total = 0;
    // Tiers are numbered from 1. A type listed in two tiers would raise the total but not the set,
    // so the sizes would differ.
    for (int tier = 1; tier <= DataVersionUpdater::tierCount; ++tier)
        for (const auto& [type, category] : DataVersionUpdater::Tier(tier)) {
            seen.insert(type);
            ++total;
        }
    EXPECT_EQ(seen.size(), total);
    EXPECT_EQ(DataVersionUpdater::Tier(1).size(), 10u);
    EXPECT_EQ(DataVersionUpdater::Tier(24).size(), 2u);
    // A number past the last tier gives an empty list, so a caller gets nothing to unlock.
    EXPECT_TRUE(DataVersionUpdater::Tier(25).empty());
}

} // namespace
