// Whole runs of the game: what its last lines and its exit status say about the saves, a second
// game on a data folder in use, and the leftovers of writers that were killed.

#include "engine/core/FolderLock.h"
#include "persistence/RunHatchling.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Enough frames for the chunks around the start, with their preset edits, to be built.
constexpr const char* kRun = "--headless --frames 80 --data-dir ";

class QuitReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("hh_quit_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "config");
    }
    void TearDown() override { fs::remove_all(root); }
    static void Put(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    fs::path root;
};

TEST_F(QuitReportTest, ARunThatSavedEverythingSaysSoAndCleansUpLeftovers) {
    const fs::path world = root / "data" / "voxelGameSaves" / "world2";
    fs::create_directories(world);
    // Left by writers that were killed: one of this version (a process that is long gone) and
    // one of the fixed names of earlier versions.
    Put(world / "0,0,10.bin.999999999-4.tmp", "half");
    Put(root / "config" / "preferences.txt.tmp", "half");
    auto [status, output] = RunHatchling(kRun + root.string());
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("] game: saved on quit"), std::string::npos) << output;
    EXPECT_TRUE(fs::exists(world / "0,0,10.bin"));
    EXPECT_FALSE(fs::exists(world / "0,0,10.bin.999999999-4.tmp"));
    EXPECT_FALSE(fs::exists(root / "config" / "preferences.txt.tmp"));
}

TEST_F(QuitReportTest, ARunThatCouldNotSaveSaysWhatAndExitsWithThree) {
    const fs::path world = root / "data" / "voxelGameSaves" / "world2";
    // A file where the saves folder should be: even root cannot make the world folder there.
    Put(root / "data" / "voxelGameSaves", "in the way");
    auto [status, output] = RunHatchling(kRun + root.string());
    EXPECT_EQ(status, 3) << output;
    EXPECT_EQ(output.find("] game: saved on quit"), std::string::npos) << output;
    EXPECT_NE(output.find("not saved on quit: " + world.string() + "/"), std::string::npos)
        << output;
}

TEST_F(QuitReportTest, ASecondGameOnAFolderInUseSaysSoAndWritesNothing) {
    engine::FolderLock::Failure failure;
    auto running = engine::FolderLock::Acquire(root / "data", failure);
    ASSERT_TRUE(running) << failure.message;
    auto [status, output] = RunHatchling(kRun + root.string());
    EXPECT_EQ(status, 4) << output;
    EXPECT_NE(output.find("already running with the data folder"), std::string::npos) << output;
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "data"), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_empty(root / "config"));
}

} // namespace
