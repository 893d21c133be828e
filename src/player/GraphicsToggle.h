#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Toggle;
}
} // namespace engine
class SettingsController;

// One quality button that cycles low -> medium -> high -> low. Three buttons share its place and
// the one of the stored quality is shown; a tap moves to the next level and sets the settings
// panel's matching toggle.
class GraphicsToggle : public engine::Component {
public:
    engine::GameObject* lowButton = nullptr;
    engine::GameObject* mediumButton = nullptr;
    engine::GameObject* highButton = nullptr;
    engine::ui::Toggle* lowToggle = nullptr;
    engine::ui::Toggle* mediumToggle = nullptr;
    engine::ui::Toggle* highToggle = nullptr;
    SettingsController* settingsController = nullptr;

    void Start() override;
    void Update() override;

    void ClickLow();
    void ClickMedium();
    void ClickHigh();

private:
    void ShowStoredQuality();
    void ShowOnly(int level);
    void SetToggles(int level);
    // The erase-everything key sits beside W on a keyboard; it is a developer's key only.
    void EraseKey();
};
