/*
 * Registers a demo named "world" that builds the streamed world around a free-flying viewer. The
 * demo's words are first read into a ViewWords; then the viewer and its camera are made, because
 * the world scene is built from them. The parts that scene hands back are wired into a game
 * manager and a watch component. On its updates the watch runs the day cycle forward if asked,
 * logs the moment the loading overlay goes away and draws a status line.
 */
#include "app/demos/Demos.h"
#include "app/demos/FreeFlyViewer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenOverlay.h"
#include "game/GameManager.h"
#include "game/Loading.h"
#include "generation/CloudController.h"
#include "generation/DayNightCycle.h"
#include "generation/WorldScene.h"
#include "world/World.h"

#include <fmt/format.h>

#include <chrono>
#include <sstream>
#include <string>

namespace app::demos {
namespace {

// Where a fresh player starts.
constexpr glm::vec3 kStart{0.0f, 100.0f, 10.0f};

// Reports in the log when the loading overlay hides, and shows where the viewer is.
class WorldDemoWatch : public engine::Component {
public:
    World* world = nullptr;
    DayNightCycle* cycle = nullptr;
    FreeFlyViewer* viewer = nullptr;
    float skipToNight = 0.0f; // seconds of the day cycle to run at the start
    // The value of Loading::Showing at the previous update. The log line is written on a change
    // from true to false, so it appears once per hide.
    bool wasShowing = true;

    void Start() override {
        // Taking the current flag means a start without an overlay does not count as a hide. The
        // wall time logged later is measured from the next line.
        wasShowing = Loading::Showing;
        started_ = Clock::now();
    }

    void Update() override {
        // The cycle gets small 0.1 s steps instead of one big jump: about 1500 calls for 150 s,
        // all inside one update. Zeroing the field makes this happen once; without a cycle the
        // request stays pending.
        if (skipToNight > 0.0f && cycle) {
            for (float t = 0.0f; t < skipToNight; t += 0.1f)
                cycle->OnUpdate(0.1f);
            skipToNight = 0.0f;
        }
        if (wasShowing && !Loading::Showing)
            engine::log::Info("world",
                              "loading overlay hid at frame {} with {} chunks loaded "
                              "({:.2f} s of wall time)",
                              engine::Time::frameCount(), world ? world->chunks.size() : 0,
                              std::chrono::duration<double>(Clock::now() - started_).count());
        wasShowing = Loading::Showing;
        DrawStatus();
    }

private:
    using Clock = std::chrono::steady_clock;

    void DrawStatus() const {
        if (Loading::Showing || !viewer)
            return;
        const glm::vec3 at = viewer->transform().position();
        // Text size follows the screen height by integer division: 1080 / 45 gives 24.
        const int size = engine::Screen::height / 45;
        engine::ScreenOverlay::Label(
            {{8.0f, 4.0f, static_cast<float>(engine::Screen::width), static_cast<float>(size)},
             fmt::format("({:.0f}, {:.0f}, {:.0f})  yaw {:.0f}  pitch {:.0f}   {} chunks   "
                         "WASD Space Ctrl Shift, arrows",
                         at.x, at.y, at.z, viewer->yaw, viewer->pitch,
                         world ? world->chunks.size() : 0),
             size,
             {1.0f, 1.0f, 1.0f, 0.9f},
             engine::TextAnchor::UpperLeft});
    }

    Clock::time_point started_;
};

// Words: "high" views from far above, "night" starts in the night hold, "storm" starts with
// rain clouds all round, "at=X,Y,Z",
// "yaw=D" and "pitch=D" place the viewer.
struct ViewWords {
    glm::vec3 position = kStart;
    float yaw = 60.0f;
    float pitch = 30.0f;
    bool night = false;
    bool high = false;
    bool storm = false;
};

ViewWords ReadWords() {
    ViewWords view;
    // Words apply in the order given, so a later one overrides an earlier one: "high yaw=90" ends
    // with yaw 90, but "yaw=90 high" ends with yaw 20.
    for (const std::string& word : Arguments()) {
        if (word == "high") {
            // Works out to (0, 170, -50), which is 70 above the normal start.
            view.position = {kStart.x, 170.0f, kStart.z - 60.0f};
            view.pitch = 55.0f;
            view.yaw = 20.0f;
            view.high = true;
        } else if (word == "night") {
            view.night = true;
        } else if (word == "storm") {
            view.storm = true;
        } else if (word.rfind("at=", 0) == 0) {
            // The char only swallows the separators. Input that stops early leaves the rest as it
            // was: "at=5" changes x alone.
            std::istringstream in(word.substr(3));
            char comma = 0;
            in >> view.position.x >> comma >> view.position.y >> comma >> view.position.z;
        } else if (word.rfind("yaw=", 0) == 0) {
            view.yaw = std::stof(word.substr(4));
        } else if (word.rfind("pitch=", 0) == 0) {
            view.pitch = std::stof(word.substr(6));
        } else {
            engine::log::Warning("demo", "world demo: unknown word {}", word);
        }
    }
    return view;
}

void BuildWorldDemo(engine::Scene& scene) {
    const ViewWords view = ReadWords();
    // The body carries the position and the head, its child, carries the camera, so moving the
    // body takes the camera along.
    engine::GameObject* body = engine::GameObject::Create("Viewer", scene);
    body->transform().SetPosition(view.position);
    engine::GameObject* head = engine::GameObject::Create("Main Camera", body);
    head->SetTag("MainCamera");
    auto& camera = head->AddComponent<engine::Camera>();
    camera.fieldOfView = 65.0f;
    auto& viewer = body->AddComponent<FreeFlyViewer>();
    viewer.head = &head->transform();
    viewer.yaw = view.yaw;
    viewer.pitch = view.pitch;

    WorldScene::Parts parts = WorldScene::Build(scene, *body, camera);
    auto& manager = engine::GameObject::Create("Game Manager", scene)->AddComponent<GameManager>();
    manager.world = parts.world;
    manager.loadChunks = parts.loadChunks;
    manager.dayNightCycle = parts.dayNightCycle;
    if (view.high) {
        // From far above the whole streamed disc lies beyond the view distance; the fog is
        // pushed out so the overview shows it.
        engine::RenderSettings::fogStartDistance = 200.0f;
        engine::RenderSettings::fogEndDistance = 310.0f;
    }
    auto& watch = engine::GameObject::Create("Watch", scene)->AddComponent<WorldDemoWatch>();
    watch.world = parts.world;
    watch.cycle = parts.dayNightCycle;
    watch.viewer = &viewer;
    // Dusk ends 140 s into the cycle; 150 s is well inside the night hold.
    watch.skipToNight = view.night ? 150.0f : 0.0f;
    // Afterwards the ordinary list equals the rain list, so a pick from either gives a rain cloud.
    // This has to follow Build, which supplies the controller.
    if (view.storm)
        parts.clouds->CloudPrefabs = parts.clouds->RainCloudPrefabs;
}

// Register runs while this constant is initialised, so no function here has to call it.
const bool registered = Register(
    {"world",
     "the streamed world with its sky, seen from a free-fly viewer (words: 'high', 'night', "
     "'storm', 'at=X,Y,Z', 'yaw=D', 'pitch=D')",
     BuildWorldDemo});

} // namespace
} // namespace app::demos
