/*
 * Sets up the settings screen with its surroundings under the test's control: publisher commands
 * land in a list, the memory size comes from a field and preferences go to a temporary folder.
 * SetUp makes the camera and the message box but not the screen, so a test can store preferences
 * or change memoryMB before Open. Close followed by Open acts as a restart, with preferences and
 * static state carried over.
 */
#pragma once

#include "engine/EngineFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"
#include "game/MessageBoxPanel.h"
#include "game/RuMessageBox.h"
#include "player/SettingsController.h"
#include "player/SettingsPanel.h"
#include "publisher/PublisherBridge.h"

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

// Writes down every command the game sends, with its arguments.
class SentCommands final : public PublisherService {
public:
    // Keeps a reference, so the list must outlive the service. The fixture owns the list and
    // removes the service in TearDown, before its members go.
    explicit SentCommands(std::vector<std::string>& sent) : sent_(sent) {}
    // Joins the name and the arguments with spaces, so ADShowNative with 107 becomes "ADShowNative
    // 107". An argument that is neither text nor an int adds nothing.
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

// The settings screen as the game builds it, over a main camera, with preferences in a fresh
// folder and a device of `memoryMB` megabytes. Open builds it and runs its first frame; Close
// destroys it, as leaving the scene does.
class SettingsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = std::filesystem::temp_directory_path() /
                ("hh-settings-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(root_);
        engine::Paths::SetRoot(root_);
        engine::Preferences::Reset();
        engine::ui::EventSystem::Reset();
        engine::XRSettings::enabled = false;
        engine::AudioListener::SetVolume(1.0f);
        PublisherBridge::SetService(std::make_unique<SentCommands>(sent));
        // Reads memoryMB when called, not now, so a test can change it between two Opens. The
        // capture of this is why TearDown clears the function.
        SettingsController::systemMemorySize = [this] {
            return memoryMB;
        };
        engine::Scene& scene = engine_.scenes().activeScene();
        engine::GameObject* view = engine::GameObject::Create("Main Camera", scene);
        view->SetTag("MainCamera");
        camera = &view->AddComponent<engine::Camera>();
        box = &CreateMessageBoxPanel(scene);
    }
    void TearDown() override {
        // Closing comes first because the settings save when destroyed, and that write has to land
        // in the temporary folder before the paths are reset.
        Close();
        SettingsController::systemMemorySize = nullptr;
        PublisherBridge::SetService(nullptr);
        engine::XRSettings::enabled = false;
        engine::AudioListener::SetVolume(1.0f);
        engine::ui::EventSystem::Reset();
        engine::Input::Reset();
        engine::Preferences::Reset();
        engine::Paths::ResetToDefaults();
        std::filesystem::remove_all(root_);
    }

    void Open() {
        Close();
        panel = SettingsPanel::Build(engine_.scenes().activeScene(), camera, [this] { ++homes; });
        settings = panel.settings;
        RunFrames(1);
    }
    void Close() {
        if (!settings)
            return;
        // Destroys at once, so the save on destruction is finished when Close returns. The null
        // settings pointer then marks the screen as closed and makes a second Close do nothing;
        // the pointers in panel are stale until the next Open.
        engine::DestroyImmediate(&panel.canvas->gameObject());
        settings = nullptr;
    }
    // One frame sees the key down and the next sees it up, so a following tap counts as a new
    // press.
    void TapKey(engine::Key key) {
        engine::Input::SetKey(key, true);
        RunFrames(1);
        engine::Input::SetKey(key, false);
        RunFrames(1);
    }
    // Gives 0, 1 or 2 for low, medium or high, -1 when no toggle is on and 9 when several are.
    // With low and high both on, shown goes from -1 to 0 and then to 9, so a broken group cannot
    // pass for a valid level.
    static int QualityShown(const SettingsPanel& p) {
        int shown = -1;
        for (const engine::ui::Toggle* t : {p.low, p.medium, p.high})
            if (t->isOn())
                shown = shown == -1 ? (t == p.low ? 0 : t == p.medium ? 1 : 2) : 9;
        return shown;
    }

    // Empty stands for a system that does not report its memory.
    std::optional<int> memoryMB = 4096;
    std::vector<std::string> sent;
    engine::Camera* camera = nullptr;
    RuMessageBox* box = nullptr;
    SettingsPanel panel;
    SettingsController* settings = nullptr;
    int homes = 0;

private:
    std::filesystem::path root_;
    // Numbers the folders within one process, so tests that share a process id do not share
    // preferences.
    static inline int counter_ = 0;
};
