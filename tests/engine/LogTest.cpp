/*
 * Logs a warning and a debug entry to a temporary file and compares its whole text, so that an
 * entry below the minimum level would show.
 */
#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

TEST(Log, WritesLevelSubsystemAndMessageToTheFile) {
    auto path = std::filesystem::temp_directory_path() / "hh_log_test.log";
    std::filesystem::remove(path);
    engine::log::OpenFile(path);
    engine::log::Warning("world", "chunk {} missing", 7);
    engine::log::Debug("world", "below the minimum level");
    // Closed first, so that the read sees the finished file.
    engine::log::CloseFile();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[warning] world: chunk 7 missing\n");
    std::filesystem::remove(path);
}
