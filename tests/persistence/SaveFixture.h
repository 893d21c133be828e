/*
 * Gives save tests a world whose files and log live under a fresh temporary root. SetUp moves the
 * paths there before it opens the log and creates the world, and then connects that world to the
 * serializer. Tests make chunks, find their files and read the log through the helpers. Paths, log
 * and the list of fires are shared by the whole process, so TearDown resets them before it deletes
 * the root.
 */
#pragma once

#include "blocks/BlockFire.h"
#include "engine/EngineFixture.h"
#include "engine/core/FileFaults.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "persistence/SavePresets.h"
#include "persistence/Serialization.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A world with its save files in a fresh data folder of its own, and the log in a file the test
// can read.
class SaveTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps parallel runs apart and the counter keeps tests of one run apart.
        root = std::filesystem::temp_directory_path() /
               ("hh-saves-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        engine::Paths::SetRoot(root);
        engine::Preferences::Reset();
        std::filesystem::create_directories(root);
        logFile = root / "log.txt";
        engine::log::OpenFile(logFile);
        BlockFire::FireList.clear();
        world = &engine::GameObject::Create("World")->AddComponent<World>();
        Serialization::ConnectWorld(*world);
    }
    void TearDown() override {
        engine::FileFaults::Clear();
        Serialization::ForgetUnsavedFiles();
        BlockFire::FireList.clear();
        engine::log::CloseFile();
        engine::Preferences::Reset();
        engine::Paths::ResetToDefaults();
        std::filesystem::remove_all(root);
    }

    RuVoxel::Chunk& AddChunk(int x, int z) {
        world->CreateChunk(x, 0, z);
        return *world->GetChunk(x, 0, z);
    }
    std::filesystem::path Folder() const { return Serialization::SaveLocation(world->worldName); }
    std::string Log() const {
        // Closing puts everything logged so far on disk before the read; the file is then opened
        // again for later messages.
        engine::log::CloseFile();
        std::ifstream file(logFile);
        std::stringstream text;
        text << file.rdbuf();
        engine::log::OpenFile(logFile);
        return text.str();
    }
    static int Count(const std::string& text, const std::string& part) {
        int count = 0;
        // Moves on by one character, so overlapping matches count: "aa" is found twice in "aaa".
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
    static void WriteText(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    inline static int counter = 0;
    std::filesystem::path root;
    std::filesystem::path logFile;
    World* world = nullptr;
};
