/*
 * Checks that typed preferences survive from one store to the next on the same file, and that a
 * damaged file still yields its readable lines. Construction loads the file and Flush writes it
 * back. setAside gives the path of the copy made of a damaged original, and is empty when there
 * was nothing to copy.
 */
#include "engine/core/PreferenceStore.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

// Gives each test an empty folder named after the process and the test, so that tests running in
// parallel processes do not share a file.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("hh_prefs_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process number may have left behind.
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
        // Tabs separate fields and line breaks separate entries in the file, so both have to
        // survive inside a key, as does a backslash at the end of a value.
        store.SetString("odd\tkey\nwith breaks", "雕刻洞穴\\");
        store.SetInt("gone", 5);
        store.DeleteKey("gone");
        ASSERT_TRUE(store.Flush());
    }
    // The first store is gone by now, so these values can come only from the file.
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
    // A fresh store reads the file again, so this checks the flush and not the first store's
    // memory.
    EXPECT_FALSE(engine::PreferenceStore(file()).HasKey("a"));
}

// Hand edits, other line endings and damage lose only the lines that do not read; the original
// is copied aside and left in place until the next flush replaces it.
TEST_F(PreferenceStoreTest, EveryLineThatReadsIsKeptAndTheOriginalCopiedAside) {
    // One file content and whether opening it must set a copy aside. Whatever the damage, the same
    // three good entries have to be read.
    struct Case {
        const char* name;
        std::string text;
        bool damaged;
    };
    // An entry is a type letter, a key and a value.
    const std::string good = "i\tGrassBlock\t1\nf\tSensitivity\t2.5\ns\ttimesincedragon\tx\n";
    // A missing header or Windows line endings lose no entry, so they do not count as damage; an
    // unknown header does, even though all entries below it are read.
    const Case cases[] = {
        {"a truncated last line", "hatchling-preferences 1\n" + good + "i\ttruncat", true},
        {"a bad line in the middle",
         "hatchling-preferences 1\ni\tGrassBlock\t1\nq\tjunk\nf\tSensitivity\t2.5\n"
         "s\ttimesincedragon\tx\n",
         true},
        {"a changed header", "hatchling-preferences 2\n" + good, true},
        {"no header", good, false},
        {"not a number", "hatchling-preferences 1\n" + good + "f\tPlayerworld2x\tnan\n", true},
        {"infinite", "hatchling-preferences 1\n" + good + "f\tPlayerworld2y\t-inf\n", true},
        {"Windows line endings",
         "hatchling-preferences 1\r\ni\tGrassBlock\t1\r\nf\tSensitivity\t2.5\r\n"
         "s\ttimesincedragon\tx\r\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's file and any copy set aside with it.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // Binary mode keeps the line endings as written, and the temporary stream closes at the
        // end of the statement, before the store opens the file.
        std::ofstream(file(), std::ios::binary) << c.text;
        engine::PreferenceStore store(file());
        EXPECT_EQ(store.GetInt("GrassBlock"), 1);
        EXPECT_EQ(store.GetFloat("Sensitivity"), 2.5f);
        EXPECT_EQ(store.GetString("timesincedragon"), "x");
        EXPECT_FALSE(store.HasKey("Playerworld2x") || store.HasKey("Playerworld2y"));
        EXPECT_EQ(store.setAside().empty(), !c.damaged);
        if (c.damaged) {
            std::ifstream kept(store.setAside(), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.text);
            EXPECT_TRUE(std::filesystem::exists(file()));
        }
        store.SetInt("Sound", 0);
        ASSERT_TRUE(store.Flush());
        // The flush wrote a well-formed file, so a second opening finds nothing to set aside.
        engine::PreferenceStore reopened(file());
        EXPECT_EQ(reopened.GetInt("GrassBlock"), 1);
        EXPECT_EQ(reopened.GetInt("Sound", 1), 0);
        EXPECT_TRUE(reopened.setAside().empty());
    }
}

TEST_F(PreferenceStoreTest, ANonFiniteRealIsNeverStored) {
    engine::PreferenceStore store(file());
    store.SetFloat("Sensitivity", 3.0f);
    // Each refused write must leave the earlier 3.0 in place, not clear the key.
    for (float bad : {NAN, INFINITY, -INFINITY})
        store.SetFloat("Sensitivity", bad);
    EXPECT_EQ(store.GetFloat("Sensitivity"), 3.0f);
}

TEST_F(PreferenceStoreTest, AMissingFileIsAnEmptyStoreWithNothingSetAside) {
    engine::PreferenceStore store(file());
    EXPECT_FALSE(store.HasKey("anything"));
    EXPECT_TRUE(store.setAside().empty());
}
