#include "engine/core/PreferenceStore.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("hh_prefs_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path file() const { return folder_ / "preferences.txt"; }
    std::filesystem::path folder_;
};

} // namespace

TEST_F(PreferenceStoreTest, ValuesSurviveARestart) {
    {
        engine::PreferenceStore store(file());
        store.SetInt("GrassBlock", 1);
        store.SetFloat("Level Load", 0.25f);
        store.SetString("odd\tkey\nwith breaks", "雕刻洞穴\\");
        store.SetInt("gone", 5);
        store.DeleteKey("gone");
        ASSERT_TRUE(store.Flush());
    }
    engine::PreferenceStore reopened(file());
    EXPECT_EQ(reopened.GetInt("GrassBlock"), 1);
    EXPECT_EQ(reopened.GetFloat("Level Load"), 0.25f);
    EXPECT_EQ(reopened.GetString("odd\tkey\nwith breaks"), "雕刻洞穴\\");
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_EQ(reopened.GetInt("missing", 9), 9);
    // A value of another type reads as the default, not as garbage.
    EXPECT_EQ(reopened.GetInt("Level Load", -1), -1);
    EXPECT_TRUE(reopened.setAside().empty());
}

TEST_F(PreferenceStoreTest, DeleteAllEmptiesTheStoreAndTheFile) {
    engine::PreferenceStore store(file());
    store.SetInt("a", 1);
    store.Flush();
    store.DeleteAll();
    store.Flush();
    EXPECT_FALSE(engine::PreferenceStore(file()).HasKey("a"));
}

TEST_F(PreferenceStoreTest, ADamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    const std::string damaged = "hatchling-preferences 1\ni\tGrassBlock\t1\ni\ttruncat";
    {
        std::ofstream out(file(), std::ios::binary);
        out << damaged;
    }
    engine::PreferenceStore store(file());
    EXPECT_FALSE(store.HasKey("GrassBlock"));
    ASSERT_FALSE(store.setAside().empty());
    std::ifstream kept(store.setAside(), std::ios::binary);
    std::string contents((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(contents, damaged);
    EXPECT_FALSE(std::filesystem::exists(file()));

    // Saving afterwards writes a fresh file and leaves the set-aside one alone.
    store.SetInt("Sound", 0);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(engine::PreferenceStore(file()).GetInt("Sound", 1), 0);
    EXPECT_TRUE(std::filesystem::exists(store.setAside()));
}

TEST_F(PreferenceStoreTest, AMissingFileIsAnEmptyStoreWithNothingSetAside) {
    engine::PreferenceStore store(file());
    EXPECT_FALSE(store.HasKey("anything"));
    EXPECT_TRUE(store.setAside().empty());
}
