#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "game/FrameTimeLog.h"
#include "game/GameManager.h"
#include "game/Loading.h"
#include "game/MainGameLoader.h"
#include "game/PlayButton.h"
#include "game/ScriptedInput.h"
#include "game/parent/ParentalGate.h"
#include "game/scenes/GameScenes.h"
#include "publisher/PublisherBridge.h"
#include "publisher/PublisherMessages.h"

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>

namespace {

// Writes down every command the game sends, with its text and flag arguments.
class RecordingService final : public PublisherService {
public:
    explicit RecordingService(std::vector<std::string>& sent) : sent_(sent) {}
    // Builds one line from the name and the arguments in order, such as "ADShowNative 101 1".
    // Arguments that are neither text nor int are left out.
    void Handle(const PublisherCommand& command) override {
        std::string line = command.name;
        for (const PublisherArgument& argument : command.arguments) {
            if (const auto* text = std::get_if<std::string>(&argument))
                line += " " + *text;
            else if (const auto* flag = std::get_if<int>(&argument))
                line += fmt::format(" {}", *flag);
        }
        sent_.push_back(line);
    }
    std::string_view name() const override { return "recording"; }

private:
    std::vector<std::string>& sent_;
};

class SceneFlowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("hh-scenes-" + std::to_string(::getpid()) + "-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        engine::Paths::SetRoot(folder);
        engine::Preferences::Reset();
        PublisherMessages::Reset();
        PublisherBridge::SetService(std::make_unique<RecordingService>(sent));
        engine_.scenes().onActiveSceneChanged = [this](const engine::Scene& scene) {
            visited.push_back(scene.name());
        };
    }
    void TearDown() override {
        // The recorder holds a reference to `sent`, a member of this fixture, so it must leave the
        // bridge before the fixture is destroyed.
        PublisherBridge::SetService(nullptr);
        PublisherMessages::Reset();
        engine::Preferences::Reset();
        engine::Paths::ResetToDefaults();
        std::filesystem::remove_all(folder);
    }

    // The menu, "Loading" and a world scene (empty unless built by `game`).
    void RegisterLightScenes(engine::SceneManager::Builder game = nullptr, float seconds = 1.0f) {
        auto& scenes = engine_.scenes();
        scenes.Register("Menu", GameScenes::menuIndex, [this](engine::Scene& scene) {
            menu = &engine::GameObject::Create("Menu", scene)->AddComponent<PlayButton>();
        });
        scenes.Register("Loading", GameScenes::loadingIndex, [](engine::Scene& scene) {
            engine::GameObject::Create("Loader", scene)->AddComponent<MainGameLoader>();
        });
        // `seconds` sets how long the world takes to load. With 1.0, five frames leave the load
        // part way and 80 frames bring it to its waiting point. The menu's own arrival is then
        // cleared from `visited`, so tests see only what follows.
        scenes.Register("Game Scene", GameScenes::gameIndex, std::move(game), seconds);
        scenes.LoadScene(GameScenes::menuIndex);
        RunFrames(1);
        visited.clear();
    }

    std::filesystem::path folder;
    std::vector<std::string> sent;
    std::vector<std::string> visited;
    // Set each time the menu scene is built, so after a return to the menu it points to the new
    // button, not to the destroyed one.
    PlayButton* menu = nullptr;
};

} // namespace

TEST_F(SceneFlowTest, PlayBeforeNinetyPercentPassesThroughLoading) {
    RegisterLightScenes();
    RunFrames(5);
    const float progress = menu->operation()->progress;
    ASSERT_GT(progress, 0.0f);
    ASSERT_LT(progress, 0.9f);
    menu->Click();
    RunFrames(1);
    EXPECT_EQ(visited, std::vector<std::string>{"Loading"});
    // The button stores how far the load had come when it was pressed. The default of -1 makes a
    // missing key fail the comparison.
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat(PlayButton::levelLoadKey, -1.0f), progress);
    RunFrames(60);
    EXPECT_EQ(visited, (std::vector<std::string>{"Loading", "Game Scene"}));
}

TEST_F(SceneFlowTest, PlayAfterNinetyPercentGoesStraightToTheWorld) {
    RegisterLightScenes();
    RunFrames(80);
    // The load stops at 0.9 and waits for the press, so the world cannot become active by itself.
    EXPECT_FLOAT_EQ(menu->operation()->progress, 0.9f);
    EXPECT_TRUE(visited.empty()) << "the world came in before Play";
    menu->Click();
    RunFrames(2);
    EXPECT_EQ(visited, std::vector<std::string>{"Game Scene"});
    EXPECT_FALSE(engine::Preferences::HasKey(PlayButton::levelLoadKey));
}

TEST_F(SceneFlowTest, HomeReturnsToTheMenuAndPlayComesBackToTheWorld) {
    GameManager* manager = nullptr;
    RegisterLightScenes(
        [&manager](engine::Scene& scene) {
            manager =
                &engine::GameObject::Create("Game Manager", scene)->AddComponent<GameManager>();
        },
        0.1f);
    // The second round proves that the menu built by Home can load the world again. Ten frames are
    // enough for a load of 0.1 s.
    for (int round = 0; round < 2; ++round) {
        RunFrames(10);
        menu->Click();
        RunFrames(3);
        ASSERT_EQ(engine_.scenes().activeScene().name(), "Game Scene") << round;
        manager->Home();
        RunFrames(1);
        ASSERT_EQ(engine_.scenes().activeScene().name(), "Menu") << round;
    }
}

TEST_F(SceneFlowTest, TheFrameTimeLogRunsFromThePressToTheFirstFrameWithoutTheOverlay) {
    FrameTimeLog::Reset();
    Loading::Showing = true;
    engine::GameObject* panel = nullptr;
    RegisterLightScenes([&panel](engine::Scene& scene) {
        panel = engine::GameObject::Create("Loading Panel", scene);
        engine::GameObject::Create("Loading", scene)->AddComponent<Loading>().loadingPanel = panel;
    });
    auto frame = [this](double workMs, double processorMs = 0.5) {
        // The engine's frame comes first, then the log is told made-up times for it, so the
        // results do not depend on the machine.
        RunFrames(1);
        FrameTimeLog::FrameDone(workMs, 0.0, processorMs);
    };
    for (int i = 0; i < 5; ++i)
        frame(1.0);
    EXPECT_FALSE(FrameTimeLog::Recording()) << "nothing is recorded before the press";
    menu->Click();
    // On a busy machine the most work and the most processor time may be apart.
    frame(2.0, 1.8);
    ASSERT_TRUE(FrameTimeLog::Recording());
    for (int i = 0; i < 200 && engine_.scenes().activeScene().name() != "Game Scene"; ++i)
        frame(1.0);
    // The loop ends with the frame that makes the world active. The record counts the next one as
    // the first world frame, so that one gets the largest work time, 9 ms.
    frame(9.0, 1.5);
    for (int i = 0; i < 5; ++i)
        frame(1.0);
    EXPECT_TRUE(FrameTimeLog::Recording()) << "the overlay still covers the world";
    Loading::Hide();
    for (int i = 0; i < 200 && FrameTimeLog::Recording(); ++i)
        frame(1.0);

    const FrameTimeLog::Record& record = FrameTimeLog::Last();
    EXPECT_TRUE(record.complete);
    EXPECT_FALSE(panel->activeSelf()) << "it ends on the first frame the world is seen";
    EXPECT_EQ(record.frames.front().scene, "Menu");
    EXPECT_EQ(record.frames.front().workMs, 2.0);
    ASSERT_NE(record.Worst(), nullptr);
    EXPECT_EQ(record.Worst(), record.FirstWorldFrame());
    EXPECT_EQ(record.Worst()->workMs, 9.0);
    ASSERT_NE(record.MostProcessorTime(), nullptr);
    // The press frame was given 1.8 ms of processor time, more than the 1.5 ms of the 9 ms frame,
    // so the two maxima must be found separately.
    EXPECT_EQ(record.MostProcessorTime(), &record.frames.front());
    // The overlay goes a second after it is told to, 50 frames at 0.02 s.
    EXPECT_NEAR(record.frames.back().number - record.Worst()->number, 6 + 50, 1);
    frame(1.0);
    EXPECT_EQ(FrameTimeLog::Last().frames.size(), record.frames.size()) << "the record is closed";
    Loading::Showing = true;
}

TEST_F(SceneFlowTest, TheMenuButtonsSendTheirCommands) {
    GameScenes::Register(engine_.scenes());
    engine_.scenes().LoadScene(GameScenes::menuIndex);
    RunFrames(2);
    struct Case {
        const char* button;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {"Settings", {"ADShowNative 101", "ADShowNative 101 1"}},
        {"Play", {"ADShowNative 105", "ADInterstitial 1"}},
    };
    for (const Case& c : cases) {
        // Drops what opening the menu or the button before has sent, so the comparison covers this
        // press alone.
        sent.clear();
        ASSERT_TRUE(ScriptedInput::PressObject(c.button)) << c.button;
        EXPECT_EQ(sent, c.commands) << c.button;
    }
}

// The pages that leave the game open only once a grown-up has answered the gate.
TEST_F(SceneFlowTest, TheMorePageAndThePrivacyPolicyWaitForTheParentalGate) {
    ParentalGate::ResetTries();
    GameScenes::Register(engine_.scenes());
    engine_.scenes().LoadScene(GameScenes::menuIndex);
    RunFrames(2);
    ParentalGate* gate = nullptr;
    for (const auto& root : engine_.scenes().activeScene().roots())
        if (!gate)
            gate = root->GetComponentInChildren<ParentalGate>();
    ASSERT_NE(gate, nullptr);
    const std::pair<const char*, const char*> cases[] = {{"More", "ADShowMoreExciting"},
                                                         {"Privacy", "YinSiZhengCe"}};
    for (const auto& [button, command] : cases) {
        sent.clear();
        ASSERT_TRUE(ScriptedInput::PressObject(button)) << button;
        EXPECT_TRUE(gate->IsOpen()) << button;
        ASSERT_TRUE(ScriptedInput::PressObject("GateClose"));
        ASSERT_TRUE(ScriptedInput::PressObject(button)) << button;
        // Adding one and wrapping at four gives a wrong answer wherever the right one is: 3
        // becomes 0. The frames after it give a command sent late the chance to show up.
        gate->Choose((gate->RightChoice() + 1) % 4);
        RunFrames(2);
        EXPECT_TRUE(sent.empty()) << button;
        // The right choice is read again, so the test holds even if the wrong answer brought a new
        // question.
        gate->Choose(gate->RightChoice());
        EXPECT_EQ(sent, std::vector<std::string>{command}) << button;
        EXPECT_FALSE(gate->IsOpen());
    }
}

TEST_F(SceneFlowTest, TheGameGoesFromStartUpThroughTheMenuToTheWorld) {
    Loading::Showing = true;
    GameScenes::Register(engine_.scenes());
    InputScript script;
    script.events.push_back(
        {2, InputScriptEvent::Kind::Press, "Play", 0.0f, engine::Key::Count, {}});
    ScriptedInput player(std::move(script));
    player.Attach(engine_, nullptr);
    engine_.scenes().LoadScene(GameScenes::startupIndex);
    // Applied at once, so that `visited` already holds "Startup" when the loop below calls back(),
    // which must not be called on an empty vector.
    engine_.scenes().ApplyPendingLoad();
    for (int frame = 0; frame < 200 && visited.back() != "Game Scene"; ++frame)
        RunFrames(1, 1.0f / 60.0f);
    EXPECT_EQ(visited, (std::vector<std::string>{"Startup", "Menu", "Loading", "Game Scene"}));
    EXPECT_EQ(sent.front(), "ADShowNative 102");
    RunFrames(2, 1.0f / 60.0f);
    int managers = 0;
    // The comparison adds one for each root object that carries a GameManager itself; children are
    // not searched.
    for (const auto& root : engine_.scenes().activeScene().roots())
        managers += root->GetComponent<GameManager>() != nullptr;
    EXPECT_EQ(managers, 1);
    EXPECT_TRUE(Loading::Showing) << "the overlay covers the first frames of the world";
}
