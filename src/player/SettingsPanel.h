#pragma once

#include <functional>

namespace engine {
class Camera;
class GameObject;
class Scene;
namespace ui {
class Button;
class Canvas;
class Slider;
class Toggle;
} // namespace ui
} // namespace engine
class DesktopHeadset;
class GraphicsToggle;
class RuXRManager;
class SettingsController;

// The game's settings screen and what opens it. The panel (hidden until the HUD's settings
// button opens it) has sound on and off, low, medium and high quality, the look sensitivity
// slider, the headset mode, a home button back to the menu and a close button. Beside the
// settings button sits the cycling quality button; the "VR" banner shows while the headset mode
// is on. Everything is on one canvas above the HUD and below the message box.
struct SettingsPanel {
    static constexpr int sortingOrder = 50;
    static constexpr float minSensitivity = 0.5f;
    static constexpr float maxSensitivity = 5.0f;

    engine::ui::Canvas* canvas = nullptr;
    engine::GameObject* panel = nullptr;
    engine::ui::Button* openButton = nullptr;
    engine::ui::Button* closeButton = nullptr;
    engine::ui::Button* homeButton = nullptr;
    engine::ui::Button* vrButton = nullptr;
    // 时光机 (time machine), on the title band; what it opens is the world scene's to wire.
    engine::ui::Button* timeMachineButton = nullptr;
    // 家长 (for parents), on the title band's other end; the world scene wires it to the gate.
    engine::ui::Button* parentButton = nullptr;
    engine::ui::Toggle* soundOn = nullptr;
    engine::ui::Toggle* soundOff = nullptr;
    engine::ui::Toggle* low = nullptr;
    engine::ui::Toggle* medium = nullptr;
    engine::ui::Toggle* high = nullptr;
    engine::ui::Slider* sensitivity = nullptr;
    engine::GameObject* vrMessage = nullptr;
    SettingsController* settings = nullptr;
    GraphicsToggle* graphicsToggle = nullptr;
    RuXRManager* xrManager = nullptr;
    DesktopHeadset* headset = nullptr;

    // `home` leaves for the menu (the game manager's Home, which saves first); `gameCamera`
    // follows the quality.
    static SettingsPanel Build(engine::Scene& scene, engine::Camera* gameCamera,
                               std::function<void()> home);
};
