// Restore points in the game: the points the world scene makes by itself, the time machine
// screen, and a restore through the scene flow.

#include "engine/EngineFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/DetectFocus.h"
#include "game/GameManager.h"
#include "game/Loading.h"
#include "game/RestorePointKeeper.h"
#include "game/RestoreTimeWords.h"
#include "game/RuMessageBox.h"
#include "game/ScriptedInput.h"
#include "game/TimeMachineScreen.h"
#include "game/WorldSceneFixture.h"
#include "game/scenes/GameScenes.h"
#include "persistence/RestorePoints.h"
#include "persistence/Serialization.h"
#include "player/RuFirstPersonController.h"
#include "world/BlockFactory.h"
#include "world/World.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <typeinfo>

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const char* what) {
    fs::path folder = fs::temp_directory_path() /
                      (std::string("hh-restore-") + what + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    engine::Paths::SetRoot(folder);
    engine::Preferences::Reset();
    return folder;
}

std::size_t PointCount() {
    return RestorePoints(engine::Paths::DataFolder(), "world2").List().size();
}

class RestoreKeeperTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder = FreshFolder("keeper");
        auto* object = engine::GameObject::Create("World");
        world = &object->AddComponent<World>();
        keeper = &object->AddComponent<RestorePointKeeper>();
        keeper->world = world;
    }
    void TearDown() override {
        engine::Paths::ResetToDefaults();
        engine::Preferences::Reset();
        fs::remove_all(folder);
    }
    // Frames until the worker is done (the point is read in the frame after); the worker's
    // file work takes real time, frames hardly any. A point that a save overlapped starts again
    // in the frame after it is thrown away, so the keeper must stay idle over one more frame.
    void Settle() {
        for (int i = 0; i < 5000; ++i) {
            RunFrames(2);
            if (!keeper->Making()) {
                RunFrames(1);
                if (!keeper->Making())
                    return;
            }
            ::usleep(1000);
        }
        FAIL() << "the point is still being made";
    }
    void Edit(const char* text) {
        ++world->userEdits;
        std::ofstream(Serialization::SaveLocation("world2") / "0,0,0.bin") << text;
    }

    fs::path folder;
    World* world = nullptr;
    RestorePointKeeper* keeper = nullptr;
};

TEST_F(RestoreKeeperTest, APointAtTheStartAndAfterTenMinutesOfPlayWithChanges) {
    RunFrames(1);
    Settle();
    EXPECT_EQ(PointCount(), 1u) << "the scene's start makes a point";

    struct Step {
        const char* what;
        float played;
        bool edited;
        std::size_t points;
    };
    const Step steps[] = {
        {"a save after ten minutes without changes", 600.0f, false, 1},
        {"a save after nine minutes with changes", 540.0f, true, 1},
        {"a save after ten minutes with changes", 600.0f, true, 2},
    };
    float clockAfterSave = 0.0f;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        keeper->playSinceLastPoint = step.played;
        if (step.edited)
            Edit(step.what);
        keeper->OnWorldSaved();
        RunFrames(1);
        clockAfterSave = keeper->playSinceLastPoint;
        Settle();
        EXPECT_EQ(PointCount(), step.points);
    }
    EXPECT_LT(clockAfterSave, 0.1f) << "the clock starts again with the point";
}

TEST_F(RestoreKeeperTest, APointThatASaveOverlapsIsMadeAgain) {
    RunFrames(1);
    Settle();
    keeper->playSinceLastPoint = 600.0f;
    Edit("before");
    keeper->OnWorldSaved();
    RunFrames(1); // the point starts
    ASSERT_TRUE(keeper->Making());
    Edit("during");
    keeper->OnWorldSaved(); // a save while the worker copies
    Settle();
    auto points = RestorePoints(engine::Paths::DataFolder(), "world2").List();
    ASSERT_EQ(points.size(), 2u);
    std::ifstream held(points.front().WorldFiles() / "0,0,0.bin");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(held), {}), "during");
}

TEST(RestoreTimeWords, SaysTodayYesterdayOrTheDate) {
    auto at = [](int year, int month, int day, int hour, int minute) {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_isdst = -1;
        return static_cast<std::int64_t>(std::mktime(&local));
    };
    const std::int64_t now = at(2026, 12, 25, 16, 0);
    struct Case {
        std::int64_t time;
        const char* words;
    };
    for (Case c :
         {Case{at(2026, 12, 25, 14, 5), "今天 14:05"}, Case{at(2026, 12, 25, 0, 0), "今天 00:00"},
          Case{at(2026, 12, 24, 23, 59), "昨天 23:59"}, Case{at(2026, 12, 23, 9, 30), "前天 09:30"},
          Case{at(2026, 3, 1, 8, 0), "3月1日 08:00"},
          Case{at(2025, 12, 31, 8, 0), "2025年12月31日"}})
        EXPECT_EQ(RestoreTimeWords::Describe(c.time, now), c.words);
}

// The world scene as the game builds it, run headless, with the restore points' workers given
// real time to copy.
class RestoreSceneTest : public WorldSceneTest {
protected:
    // Frames until `done`, each taking a little real time for the workers' file work.
    bool RunUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 5000; ++frame) {
            if (done())
                return true;
            Frames(1);
            ::usleep(1000);
        }
        return false;
    }
    bool RunUntilScene(const char* name) {
        return RunUntil([&] { return session->scenes().activeScene().name() == name; });
    }
    bool KeeperIdle() {
        auto* keeper = Find<RestorePointKeeper>();
        return keeper && !keeper->Making();
    }
    std::string BlockAt(const WorldPos& at) {
        BlockRef block = Find<World>()->GetBlock(at);
        return block ? std::string(typeid(*block).name()) : "empty";
    }
    // Lands, waits for the start point, and builds a brick wall beside the player.
    WorldPos LandAndBuild() {
        EXPECT_TRUE(Land());
        EXPECT_TRUE(RunUntil([&] { return KeeperIdle(); }));
        const glm::vec3 at = PlayerAt();
        const WorldPos wall{static_cast<int>(std::floor(at.x)) + 2,
                            static_cast<int>(std::round(at.y)) + 1,
                            static_cast<int>(std::floor(at.z))};
        Find<World>()->SetBlockFromUser(wall, CreateBlock(BlockType::BrickRed));
        return wall;
    }
    // Settings, 时光机, 恢复 on the newest point, and yes; true once the world scene is back.
    bool RestoreNewestThroughTheScreen() {
        if (!ScriptedInput::PressObject("Settings") || !ScriptedInput::PressObject("TimeMachine") ||
            !ScriptedInput::PressObject("Restore1"))
            return false;
        Frames(2);
        return ScriptedInput::PressObject("Yes") && RunUntilScene(GameScenes::loadingName) &&
               RunUntilScene(GameScenes::gameName);
    }
};

TEST_F(RestoreSceneTest, TheTimeMachineBringsTheHouseBackThroughTheSceneFlow) {
    Launch();
    const WorldPos wall = LandAndBuild();
    ASSERT_EQ(PointCount(), 1u);
    const std::string house = BlockAt(wall);
    // Play on until the save after ten minutes makes a point of the house.
    Find<RestorePointKeeper>()->playSinceLastPoint = RestorePointKeeper::pointInterval;
    Manager()->Save();
    ASSERT_TRUE(RunUntil([&] { return PointCount() == 2u && KeeperIdle(); }));
    // Wreck it.
    Find<World>()->SetBlockFromUser(wall, CreateBlock(BlockType::Air));
    ASSERT_NE(BlockAt(wall), house);

    // Settings, 时光机: the newest point first.
    ASSERT_TRUE(ScriptedInput::PressObject("Settings"));
    ASSERT_TRUE(ScriptedInput::PressObject("TimeMachine"));
    auto* screen = Find<TimeMachineScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->IsOpen());
    ASSERT_EQ(screen->points().size(), 2u);
    EXPECT_GE(screen->points()[0].time, screen->points()[1].time);
    Frames(1);
    // No: nothing happens.
    ASSERT_TRUE(ScriptedInput::PressObject("Restore1"));
    Frames(2);
    ASSERT_TRUE(ScriptedInput::PressObject("No"));
    Frames(2);
    EXPECT_EQ(session->scenes().activeScene().name(), GameScenes::gameName);
    // Yes: out of the world, restored, and back in.
    ASSERT_TRUE(RestoreNewestThroughTheScreen());
    ASSERT_TRUE(Land());
    ASSERT_TRUE(RunUntil([&] { return KeeperIdle(); }));
    EXPECT_EQ(BlockAt(wall), house);
    // The point made before the restore, and no start point of the restored world.
    EXPECT_EQ(PointCount(), 3u);
}

TEST_F(RestoreSceneTest, ARestoreThatFailsLeavesTheWorldAndSaysSo) {
    Launch();
    const WorldPos wall = LandAndBuild();
    const std::string built = BlockAt(wall);
    // The only point is damaged: a file it does not list.
    auto points = RestorePoints(engine::Paths::DataFolder(), "world2").List();
    ASSERT_EQ(points.size(), 1u);
    std::ofstream(points.front().WorldFiles() / "0,0,0.bin") << "stray";

    ASSERT_TRUE(RestoreNewestThroughTheScreen());
    ASSERT_TRUE(RunUntil(
        [&] { return RuMessageBox::Instance() && RuMessageBox::Instance()->CurrentMessage(); }));
    EXPECT_EQ(RuMessageBox::Instance()->CurrentMessage()->Message,
              "这次没能恢复，世界还是原来的样子。");
    ASSERT_TRUE(Land());
    EXPECT_EQ(BlockAt(wall), built) << "the world as the leaving save left it";
}

} // namespace
