/*
 * Runs each demo in the table for 400 frames, then checks that its scene shows what it should and
 * that the log holds no warning or error. An Expectation pairs a demo's name with a check that
 * returns nothing when satisfied, or a text saying what is missing. The table feeds the
 * parameterised smoke test, and a separate test compares it with the demos' own list of names.
 * Paths, preferences, input and the publisher service are shared by the whole process, so the
 * fixture sets them before each demo and resets them afterwards.
 */
#include "app/demos/Demos.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/Loading.h"
#include "game/RuMessageBox.h"
#include "game/audio/SoundLibrary.h"
#include "player/RuFirstPersonController.h"
#include "publisher/PublisherBridge.h"
#include "publisher/PublisherService.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a headless run of the demo must show after its frames.
struct Expectation {
    // Used to find the demo, to name its folder and to name its test, so it must keep to the
    // letters, digits and underscores that GoogleTest accepts in a test name.
    const char* demo;
    std::function<std::optional<std::string>(engine::Scene&)> missing; // what is not shown
};

// Collects the components of type T under every root of the scene. The pointers do not own
// anything and are good only while the scene keeps those components.
template <typename T>
std::vector<T*> Everywhere(engine::Scene& scene) {
    std::vector<T*> found;
    for (const auto& root : scene.roots())
        for (T* component : root->GetComponentsInChildren<T>())
            found.push_back(component);
    return found;
}

// Counts renderers, not meshes: two renderers that share one mesh count as two. A disabled
// renderer, a missing filter or mesh, or a mesh without vertices does not count, because nothing
// of it would be seen.
int MeshesShown(engine::Scene& scene) {
    int shown = 0;
    for (engine::MeshRenderer* renderer : Everywhere<engine::MeshRenderer>(scene)) {
        auto* filter = renderer->gameObject().GetComponent<engine::MeshFilter>();
        if (renderer->enabled() && filter && filter->sharedMesh() &&
            filter->sharedMesh()->vertexCount() > 0)
            ++shown;
    }
    return shown;
}

// `least` is inclusive: with 50 asked for, 50 pass and 49 give "only 49 meshes shown".
std::optional<std::string> Meshes(engine::Scene& scene, int least) {
    const int shown = MeshesShown(scene);
    if (shown >= least)
        return std::nullopt;
    return "only " + std::to_string(shown) + " meshes shown";
}

// SetUp raises the loading flag before each demo, so this passes only if it was lowered during the
// run.
std::optional<std::string> WorldIn(engine::Scene& scene) {
    if (Loading::Showing)
        return std::string("the loading overlay is still up");
    return Meshes(scene, 50);
}

// The world is checked first, so that a player without ground is reported as a world that failed
// to load. Being grounded is not enough: the height must also be 60 or less, so a player grounded
// at 61 is still reported as hanging.
std::optional<std::string> PlayerLanded(engine::Scene& scene) {
    if (auto world = WorldIn(scene))
        return world;
    const RuFirstPersonController* player = RuFirstPersonController::Instance;
    if (!player)
        return std::string("no player");
    const glm::vec3 at = player->transform().position();
    if (!player->grounded() || at.y > 60.0f)
        return "the player hangs at y " + std::to_string(at.y);
    return std::nullopt;
}

std::optional<std::string> TextShown(engine::Scene& scene) {
    for (engine::ui::Text* text : Everywhere<engine::ui::Text>(scene))
        if (!text->text.empty())
            return std::nullopt;
    return std::string("no text on screen");
}

// Looks only at the moment after the last frame, so a sound that started and ended earlier in the
// run does not count.
std::optional<std::string> SoundPlaying(engine::Scene& scene) {
    for (engine::AudioSource* source : Everywhere<engine::AudioSource>(scene))
        if (source->isPlaying())
            return std::nullopt;
    return std::string("nothing plays");
}

std::optional<std::string> BoxUp(engine::Scene& scene) {
    if (!RuMessageBox::IsShowingDialog())
        return std::string("no message box");
    return Meshes(scene, 1);
}

// Built on the first call and kept until the program ends, so callers may hold references into it.
const std::vector<Expectation>& Expectations() {
    static const std::vector<Expectation> table{
        {"render",
         [](engine::Scene& s) {
             return Meshes(s, 1);
         }},
        {"chunk",
         [](engine::Scene& s) {
             return Meshes(s, 1);
         }},
        {"shapes",
         [](engine::Scene& s) {
             return Meshes(s, 1);
         }},
        {"icons",
         [](engine::Scene& s) {
             return Meshes(s, 100);
         }}, // a card per entry
        {"start",
         [](engine::Scene& s) {
             return Meshes(s, 1);
         }},
        {"msgbox", BoxUp},
        {"player", PlayerLanded},
        {"audio", SoundPlaying},
        {"ui", TextShown},
        {"world", WorldIn},
        {"creatures",
         [](engine::Scene& s) {
             return Meshes(s, 21);
         }}, // every dragon kind
    };
    return table;
}

// One demo in a fresh engine, set up as a headless run of the game sets it up, with the log in
// a file of its own.
class DemoSmokeTest : public ::testing::TestWithParam<Expectation> {
protected:
    void SetUp() override {
        // The process id and the demo's name together give each test its own folder, even when
        // several demos are tested at once.
        root_ = std::filesystem::temp_directory_path() /
                ("hh-demo-" + std::to_string(::getpid()) + "-" + GetParam().demo);
        std::filesystem::remove_all(root_);
        engine::Paths::SetRoot(root_);
        engine::Preferences::Reset();
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        engine::XRSettings::enabled = false;
        // Raised again for each demo; otherwise a flag lowered by an earlier demo would let
        // WorldIn pass while the overlay is still meant to be up.
        Loading::Showing = true;
        engine::log::OpenFile(root_ / "demo.log");
        SoundLibrary::RegisterSounds();
        PublisherBridge::SetService(MakeStandInService(StandInMode::Interactive));
    }
    // The log is closed before its folder is deleted, and the paths go back to their defaults so
    // that later tests do not point into the deleted folder.
    void TearDown() override {
        engine::log::CloseFile();
        PublisherBridge::SetService(nullptr);
        engine::ui::EventSystem::Reset();
        engine::Input::Reset();
        engine::Preferences::Reset();
        engine::Paths::ResetToDefaults();
        std::filesystem::remove_all(root_);
    }
    std::string Log() const {
        std::ifstream in(root_ / "demo.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path root_;
};

// Catches a demo added without a check. The opposite mistake, a table entry whose demo is gone,
// fails in the smoke test when Find returns null.
TEST(DemoSmokeListTest, EveryDemoHasAnExpectation) {
    for (const std::string& name : app::demos::Names()) {
        const auto& table = Expectations();
        EXPECT_TRUE(std::any_of(table.begin(), table.end(),
                                [&](const Expectation& e) { return name == e.demo; }))
            << "the demo " << name << " is run by no smoke test";
    }
}

TEST_P(DemoSmokeTest, RunsHeadlessAndShowsWhatItShould) {
    const app::demos::Demo* demo = app::demos::Find(GetParam().demo);
    ASSERT_NE(demo, nullptr);
    {
        // The engine lives only inside this block. It is destroyed before the log is read, so
        // warnings and errors from shutting down count too.
        engine::Engine engine;
        app::demos::SetArguments({});
        engine.scenes().Register("Demo " + demo->name, 0, demo->build, 0.0f);
        // The load is requested and applied before the loop, so the first counted frame already
        // belongs to the demo.
        engine.scenes().LoadScene(0);
        engine.scenes().ApplyPendingLoad();
        // 400 steps of 1/60 second are about 6.7 seconds of game time, however long they really
        // take.
        for (int frame = 0; frame < 400; ++frame)
            engine.Frame(1.0f / 60.0f);
        // Must run before Quit and before the engine goes, because the check reads live components
        // of the active scene.
        const std::optional<std::string> missing =
            GetParam().missing(engine.scenes().activeScene());
        // The text after << is evaluated only when the expectation fails, which is exactly when
        // `missing` has a value to read.
        EXPECT_FALSE(missing) << *missing;
        engine.Quit();
    }
    const std::string log = Log();
    EXPECT_EQ(log.find("[warning]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(EveryDemo, DemoSmokeTest, ::testing::ValuesIn(Expectations()),
                         [](const ::testing::TestParamInfo<Expectation>& param) {
                             return std::string(param.param.demo);
                         });

} // namespace
