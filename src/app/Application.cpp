/*
 * Carries one run of the program from its parsed options to its exit status. Run claims the data
 * folder, builds the engine, publisher service and scenes, and copies the switches into static
 * fields before the first frame. It then gives the engine to the headless or the windowed loop,
 * and both end in the same Shutdown, which saves. The order matters: the folder is locked before
 * its log is opened or its saves are repaired, and the publisher is in place before a scene is
 * built. Signals only raise a flag, which the loops look at between frames.
 */
#include "Application.h"

#include "app/demos/Demos.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "game/AssetWarmUp.h"
#include "game/DebugView.h"
#include "game/FrameTimeLog.h"
#include "game/ScriptedInput.h"
#include "game/SurfaceWarmUp.h"
#include "game/audio/SoundLibrary.h"
#include "game/parent/ParentalGate.h"
#include "game/scenes/GameScenes.h"
#include "persistence/Serialization.h"
#include "persistence/WorldSwap.h"
#include "platform/Display.h"
#include "platform/audio/AudioSession.h"
#include "platform/sdl/ErrorBox.h"
#include "player/RuInputController.h"
#include "publisher/PublisherBridge.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <optional>

namespace app {
namespace {

// Set by the signal handler and read by both frame loops; nothing sets it back.
std::atomic<bool> interrupted = false;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The calling thread's processor time.
double ThreadMilliseconds() {
    // This clock stands still while the thread waits, so only the difference of two readings means
    // anything: the work done between them. 2 s and 500,000 ns give 2000.5 ms.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Very little may be done inside a signal handler, so it only sets the flag. The frame under way
// finishes, the loop ends, and Shutdown still saves.
void OnSignal(int) {
    interrupted = true;
}

} // namespace

int Application::Run() {
    if (!PrepareFolders())
        return folderInUseStatus;
    // Before the engine and the scenes are built, so that random numbers drawn while building them
    // follow the seed too.
    if (options_.seed)
        engine::Random::InitState(*options_.seed);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    engine::Engine engine;
    SoundLibrary::RegisterSounds();
    // Headless runs stay silent; sources keep time on the silent device all the same.
    std::optional<platform::AudioSession> sound;
    // Declared after the engine it is given, so it is destroyed before it.
    if (!options_.headless)
        sound.emplace(engine);
    // Nothing is drawn headless, and nothing is heard without a device: neither is made then.
    AssetWarmUp warmUp(!options_.headless, sound && sound->audible());
    // Before the scenes, so that a demo can bring a stand-in of its own.
    StartPublisherService();
    if (!RegisterScenes(engine))
        return 2;
    // The erase-everything key is a developer's tool only.
    RuInputController::debugKeys = options_.debugKeys;
    DebugView::showFrameTime = options_.showFrameTime;
    FrameTimeLog::logging = options_.logFrameTimes;
    DebugView::sky = options_.sky.value_or("");
    if (options_.clockOffsetHours != 0.0) {
        // Rounded to whole seconds: 1.5 hours become 5400. The largest offset ParseOptions accepts
        // is 3,162,240,000 seconds, too many for 32 bits, hence the 64-bit count.
        engine::WallClock::SetOffset(std::chrono::seconds(
            static_cast<std::int64_t>(std::llround(options_.clockOffsetHours * 3600.0))));
        engine::log::Info("app", "the wall clock runs {} hours ahead: {}",
                          options_.clockOffsetHours,
                          engine::WallClock::Format(engine::WallClock::Now()));
    }
    if (options_.clockRate) {
        engine::WallClock::SetRate(options_.clockRate);
        engine::log::Info("app", "the wall clock runs {} times as fast as the game's frames",
                          *options_.clockRate);
    }
    ParentalGate::scriptAnswers = options_.answerGate;
    if (options_.answerGate)
        engine::log::Info("app", "an input script may answer the parental gate (GateAnswer)");
    if (options_.skipTutorial) {
        Serialization::SetControlsTutorialComplete(true);
        Serialization::SetDragonTutorialComplete(true);
        engine::log::Info("app", "both tutorial sequences are marked done");
    }
    std::unique_ptr<ScriptedInput> script;
    if (!StartScript(engine, script))
        return 2;
    int status = options_.headless ? RunHeadless(engine) : RunWindowed(engine);
    const int saved = Shutdown(engine);
    PublisherBridge::SetService(nullptr);
    // Shutdown has run even if no window opened. The loop's own failure comes first: 1 from the
    // loop and 3 from Shutdown give 1.
    return status != 0 ? status : saved;
}

bool Application::PrepareFolders() {
    // Must precede the first question for DataFolder(), which would otherwise be answered without
    // the chosen root.
    if (options_.dataDir)
        engine::Paths::SetRoot(*options_.dataDir);
    auto data = engine::Paths::DataFolder();
    // Before the log, which is the other game's as well.
    engine::FolderLock::Failure failure;
    dataLock_ = engine::FolderLock::Acquire(data, failure);
    // Only a lock held by another game ends the run. When locking fails for another reason, the
    // game goes on without a lock and warns once the log is open.
    if (!dataLock_ && failure.heldElsewhere) {
        engine::log::Error("app",
                           "another Hatchling Hills is already running with the data folder {}; "
                           "close it first (two games on one folder would overwrite each "
                           "other's saves)",
                           data.string());
        if (!options_.headless)
            platform::ShowErrorBox("Hatchling Hills", std::string(alreadyRunningText));
        return false;
    }
    engine::log::OpenFile(data / "hatchling.log");
    engine::log::Info("app", "Hatchling Hills {} starting; data folder {}", HH_VERSION,
                      data.string());
    // Temporaries are removed only under the lock; without it, another game could still be writing
    // them.
    if (!dataLock_)
        engine::log::Warning("app",
                             "the data folder cannot be locked ({}); saving will likely "
                             "fail too",
                             failure.message);
    else
        Serialization::RemoveStaleTemporaries();
    // A restore that a crash interrupted is finished, or undone, before any world is read.
    WorldSwap::RecoverAll(Serialization::SaveLocation("world2").parent_path().parent_path());
    return true;
}

bool Application::RegisterScenes(engine::Engine& engine) {
    if (options_.demo) {
        const demos::Demo* demo = demos::Find(*options_.demo);
        if (demo == nullptr) {
            std::string names;
            for (const auto& name : demos::Names())
                names += " " + name;
            engine::log::Error("app", "no demo named {}; there are:{}", *options_.demo, names);
            return false;
        }
        // Handed over before the scene is loaded below. For `--demo render tint` the command holds
        // just "tint".
        demos::SetArguments(options_.command);
        engine.scenes().Register("Demo " + demo->name, 0, demo->build, 0.0f);
    } else {
        GameScenes::Register(engine.scenes());
    }
    // Scene 0 is the demo or the game's first scene. The load is applied at once, not left pending
    // for the first frame.
    engine.scenes().LoadScene(0);
    engine.scenes().ApplyPendingLoad();
    return true;
}

void Application::StartPublisherService() {
    StandInMode mode = StandInMode::Interactive;
    // The result can be ignored: ParseOptions stored only a word this function had accepted, or
    // left the default.
    ParseStandInMode(options_.ads, mode);
    PublisherBridge::SetService(MakeStandInService(mode, options_.debugKeys));
}

bool Application::StartScript(engine::Engine& engine, std::unique_ptr<ScriptedInput>& player) {
    InputScript script;
    if (options_.inputScript) {
        std::string error;
        auto loaded = InputScript::Load(*options_.inputScript, error);
        if (!loaded) {
            engine::log::Error("app", "input script: {}", error);
            return false;
        }
        script = std::move(*loaded);
    }
    // Nobody presses Play in a headless run; a script that presses buttons itself decides.
    if (options_.headless && !options_.demo && !script.PressesAnything()) {
        // Play goes in at the front and the sort is stable, so it comes before the script's own
        // events of the same frame: events at 0, 2 and 5 become 0, Play, 2, 5.
        InputScriptEvent play;
        play.frame = autoPlayFrame;
        play.kind = InputScriptEvent::Kind::Press;
        play.name = "Play";
        script.events.insert(script.events.begin(), play);
        std::stable_sort(script.events.begin(), script.events.end(),
                         [](const auto& a, const auto& b) { return a.frame < b.frame; });
    }
    // Nothing to play is no failure: player stays null and the run goes on.
    if (script.events.empty())
        return true;
    player = std::make_unique<ScriptedInput>(std::move(script));
    // The callback keeps a reference to the engine, which outlives the player because Run declares
    // it first.
    player->Attach(engine, [&engine] { engine.Quit(); });
    return true;
}

// Asked before each frame, counting from 0: with `--frames 3`, frames 0, 1 and 2 run and 3 stops
// the loop. Without --frames the budget is never spent.
bool Application::FrameBudgetSpent(long long frame) const {
    return options_.frames && frame >= *options_.frames;
}

int Application::RunHeadless(engine::Engine& engine) {
    if (options_.screenshot)
        engine::log::Warning("app", "headless runs draw nothing; no screenshot is written");
    for (long long frame = 0; !FrameBudgetSpent(frame) && !engine.quitRequested(); ++frame) {
        if (interrupted)
            break;
        auto start = Clock::now();
        const double processor = ThreadMilliseconds();
        // The step is the same however long the frame really took: 600 frames of 1/60 s are 10 s
        // of game time.
        engine.Frame(options_.headlessFrameSeconds);
        if (options_.logFrameTimes)
            FrameTimeLog::FrameDone(Milliseconds(Clock::now() - start), 0.0,
                                    ThreadMilliseconds() - processor);
    }
    return 0;
}

int Application::RunWindowed(engine::Engine& engine) {
    auto display = platform::Display::Open({});
    if (!display) {
        engine::log::Error("app", "no window could be opened; --headless runs without one");
        return 1;
    }
    display->window().onFocusChanged = [&engine](bool focused) {
        engine.SetFocused(focused);
    };
    SurfaceWarmUp::PrepareAll(SurfaceWarmUp::WorldPlan());
    // The active renderer is looked up in each frame and may be null; the hook itself stays on the
    // engine after display is gone.
    engine.AddHook(engine::Engine::Hook::Render, [] {
        if (auto* renderer = engine::Renderer::Active())
            renderer->RenderFrame();
    });
    // Taken after the window and the warm-up, so that their time does not count towards the first
    // frame's step.
    auto last = Clock::now();
    for (long long frame = 0; !FrameBudgetSpent(frame) && !engine.quitRequested(); ++frame) {
        if (interrupted || !display->window().PumpEvents())
            break;
        // The last frame of a --frames run (or the first, without one) is the screenshot.
        bool lastFrame = options_.frames ? frame + 1 == *options_.frames : frame == 0;
        // With `--frames 10` this is frame 9. The request has to come before engine.Frame, whose
        // Render hook does the drawing.
        if (options_.screenshot && lastFrame)
            display->renderer().RequestScreenshot(*options_.screenshot);
        auto now = Clock::now();
        const double processor = ThreadMilliseconds();
        // A scripted run plays the same on any machine: its frames are a fixed step, as headless.
        engine.Frame(options_.inputScript ? options_.headlessFrameSeconds
                                          : std::chrono::duration<float>(now - last).count());
        // Keeps the time from before the frame, so the next step covers this frame's work and its
        // Present: 4 ms and 12 ms make a step of 16 ms.
        last = now;
        auto worked = Clock::now();
        const double processed = ThreadMilliseconds() - processor;
        display->window().Present();
        if (options_.logFrameTimes)
            FrameTimeLog::FrameDone(Milliseconds(worked - now), Milliseconds(Clock::now() - worked),
                                    processed);
    }
    return 0;
}

int Application::Shutdown(engine::Engine& engine) {
    // A script or the publisher may have quit already; the game saves once.
    if (!engine.quitRequested())
        engine.Quit();
    // After the quit, so that preferences changed by it are written too; the unsaved files are
    // counted after both.
    Serialization::SavePrefs();
    engine::log::Info("app", "quit after {} frames", engine::Time::frameCount());
    const auto unsaved = Serialization::UnsavedFiles();
    if (unsaved.empty())
        return 0;
    engine::log::Error("app", "quit with work that could not be saved, in {} files",
                       unsaved.size());
    return unsavedWorkStatus;
}

} // namespace app
