/*
 * Builds a playable scene from the streamed world, the player rig, the HUD and the game manager,
 * and adds a component that logs and displays the player's state. ReadWords turns the command
 * words into start options, BuildPlayerDemo wires the parts together, and PlayerDemoReport then
 * polls the movement controller in each late update. The order of the build matters: the world
 * needs the rig's body and camera, the saved position needs the world, and the manager takes
 * pointers to both. The report compares each frame with the one before, so it logs changes and not
 * states.
 */
#include "app/demos/Demos.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenOverlay.h"
#include "game/GameManager.h"
#include "game/GameSounds.h"
#include "game/Loading.h"
#include "game/MessageBoxPanel.h"
#include "game/scenes/GameScenes.h"
#include "generation/WorldScene.h"
#include "persistence/Serialization.h"
#include "player/PlayerController.h"
#include "player/PlayerHud.h"
#include "player/PlayerRig.h"
#include "player/RuFirstPersonController.h"
#include "world/World.h"

#include <fmt/format.h>

#include <optional>
#include <sstream>
#include <string>

namespace app::demos {
namespace {

// Reports what the player does in the log: landings, jumps and flight, and where the player
// ends (the movement itself logs the way into and out of the water). The game manager drives the
// player and the streaming, as in the game.
class PlayerDemoReport : public engine::Component {
public:
    // Must be set before the first LateUpdate, since it is used there and at quit without a null
    // check.
    RuFirstPersonController* movement = nullptr;
    bool showStatus = true;

    void LateUpdate() override {
        Report();
        DrawStatus();
    }
    void OnApplicationQuit() override {
        const glm::vec3 at = movement->transform().position();
        engine::log::Info("player", "player ends at ({:.2f}, {:.2f}, {:.2f}) after {} frames", at.x,
                          at.y, at.z, engine::Time::frameCount());
    }

private:
    // Detects changes by comparing the current flags with those kept from the last call. The kept
    // flags are updated after the comparisons; doing it earlier would hide every change.
    void Report() {
        const glm::vec3 at = movement->transform().position();
        const bool grounded = movement->grounded();
        if (movement->jumping && !wasJumping_)
            engine::log::Info("player", "frame {}: jump from ({:.2f}, {:.2f}, {:.2f})",
                              engine::Time::frameCount(), at.x, at.y, at.z);
        // wasGrounded_ starts false, so a player who begins on the ground is logged as landing in
        // the first frame.
        if (grounded && !wasGrounded_)
            engine::log::Info("player", "frame {}: on the ground at ({:.2f}, {:.2f}, {:.2f})",
                              engine::Time::frameCount(), at.x, at.y, at.z);
        Note(movement->fly, wasFlying_, "flying", at);
        wasJumping_ = movement->jumping;
        wasGrounded_ = grounded;
    }

    // Logs both the start and the end of a state, and stores the new value through the reference,
    // so the caller must not update that flag itself.
    static void Note(bool now, bool& before, const char* what, glm::vec3 at) {
        if (now != before)
            engine::log::Info("player", "frame {}: {} {} at ({:.2f}, {:.2f}, {:.2f})",
                              engine::Time::frameCount(), now ? "starts" : "stops", what, at.x,
                              at.y, at.z);
        before = now;
    }

    void DrawStatus() const {
        if (!showStatus || Loading::Showing)
            return;
        const glm::vec3 at = movement->transform().position();
        // Text height follows the window: 720 pixels give a size of 18.
        const int size = engine::Screen::height / 40;
        engine::ScreenOverlay::Label(
            {{170.0f, 8.0f, static_cast<float>(engine::Screen::width), static_cast<float>(size)},
             fmt::format("({:.1f}, {:.1f}, {:.1f}){}{}{}", at.x, at.y, at.z,
                         movement->swim ? "  swimming" : "", movement->fly ? "  flying" : "",
                         movement->grounded() ? "  on the ground" : ""),
             size,
             {1.0f, 1.0f, 1.0f, 0.9f},
             engine::TextAnchor::UpperLeft});
    }

    bool wasJumping_ = false;
    bool wasGrounded_ = false;
    bool wasFlying_ = false;
};

// Words: "at=X,Y,Z" stores that as the world's saved position first (so the player starts
// there), "yaw=D" turns the player, "clean" hides the status line.
struct DemoWords {
    // Empty means no start position was asked for, which differs from asking for 0,0,0.
    std::optional<glm::vec3> at;
    float yaw = 0.0f;
    bool clean = false;
};

DemoWords ReadWords() {
    DemoWords words;
    for (const std::string& word : Arguments()) {
        if (word.rfind("at=", 0) == 0) {
            // "at=8,20,-5" is read as 8, a separator, 20, a separator, -5. Parts left out at the
            // end keep their 0, so "at=8" gives (8, 0, 0).
            std::istringstream in(word.substr(3));
            glm::vec3 at{0.0f};
            char comma = 0;
            in >> at.x >> comma >> at.y >> comma >> at.z;
            words.at = at;
        } else if (word.rfind("yaw=", 0) == 0) {
            // Degrees around the vertical axis. std::stof throws if no number follows the equals
            // sign.
            words.yaw = std::stof(word.substr(4));
        } else if (word == "clean") {
            words.clean = true;
        } else {
            engine::log::Warning("demo", "player demo: unknown word {}", word);
        }
    }
    return words;
}

void BuildPlayerDemo(engine::Scene& scene) {
    const DemoWords words = ReadWords();
    GameScenes::AddSceneServices(scene);
    GameSounds::Add(scene);
    PlayerRig rig = PlayerRig::Build(scene, nullptr);
    rig.body->transform().SetEulerAngles({0.0f, words.yaw, 0.0f});
    // The rig is built first because the world scene takes its body and camera; the player gets
    // its world pointer straight afterwards.
    WorldScene::Parts parts = WorldScene::Build(scene, *rig.body, *rig.camera);
    rig.player->world = parts.world;
    if (words.at)
        Serialization::SavePlayerPos(*parts.world, words.at->x, words.at->y, words.at->z);
    rig.ConnectHud(PlayerHud::Build(scene));
    CreateMessageBoxPanel(scene);
    auto& manager = engine::GameObject::Create("Game Manager", scene)->AddComponent<GameManager>();
    manager.world = parts.world;
    manager.loadChunks = parts.loadChunks;
    manager.dayNightCycle = parts.dayNightCycle;
    manager.playerController = rig.player;
    auto& report =
        engine::GameObject::Create("Player Report", scene)->AddComponent<PlayerDemoReport>();
    report.movement = rig.firstPerson;
    report.showStatus = !words.clean;
}

// The initialiser is run for its side effect, adding the demo to the list at program start.
const bool registered = Register(
    {"player",
     "the player in the streamed world: walk, jump, climb, swim, and fly on granted time, with "
     "the touch controls, keyboard and mouse or a gamepad (words: 'at=X,Y,Z', 'yaw=D', "
     "'clean')",
     BuildPlayerDemo});

} // namespace
} // namespace app::demos
