/*
 * Shows one of three quality buttons and passes each tap on to the settings. The stored quality is
 * read again every frame, so the button also follows a change made elsewhere. A tap shows the next
 * level at once, but that picture lasts only if the stored quality has changed by the next Update.
 */
#include "player/GraphicsToggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/input/Input.h"
#include "engine/ui/Toggle.h"
#include "persistence/Serialization.h"
#include "player/RuInputController.h"
#include "player/SettingsController.h"

namespace {

void SetShown(engine::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

void SetToggle(engine::ui::Toggle* toggle, bool on) {
    // The chosen level is applied once, below; the toggle's own action would apply it again.
    if (toggle)
        toggle->SetIsOnWithoutNotify(on);
}

} // namespace

void GraphicsToggle::Start() {
    ShowStoredQuality();
}

void GraphicsToggle::Update() {
    ShowStoredQuality();
    EraseKey();
}

void GraphicsToggle::ShowStoredQuality() {
    const int stored = Serialization::GetQuality();
    // A stored value outside 0 to 2 leaves the buttons as they are.
    if (stored >= 0 && stored <= 2)
        ShowOnly(stored);
}

void GraphicsToggle::ShowOnly(int level) {
    SetShown(lowButton, level == 0);
    SetShown(mediumButton, level == 1);
    SetShown(highButton, level == 2);
}

void GraphicsToggle::SetToggles(int level) {
    SetToggle(lowToggle, level == 0);
    SetToggle(mediumToggle, level == 1);
    SetToggle(highToggle, level == 2);
}

// Each handler is named for the button tapped, not for the level chosen: tapping low selects level
// 1, medium.
void GraphicsToggle::ClickLow() {
    ShowOnly(1);
    if (settingsController)
        settingsController->ToggleMedium(true);
    SetToggles(1);
}

void GraphicsToggle::ClickMedium() {
    ShowOnly(2);
    if (settingsController)
        settingsController->ToggleHigh(true);
    SetToggles(2);
}

void GraphicsToggle::ClickHigh() {
    ShowOnly(0);
    if (settingsController)
        settingsController->ToggleLow(true);
    SetToggles(0);
}

void GraphicsToggle::EraseKey() {
    // The debug switch is tested first, so without it the key does nothing.
    if (!RuInputController::debugKeys || !engine::Input::GetKeyDown(engine::Key::Q))
        return;
    engine::log::Warning("settings", "debug key Q: every preference is erased");
    engine::Preferences::DeleteAll();
}
