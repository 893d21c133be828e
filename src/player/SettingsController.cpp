/*
 * Keeps sound, quality and look sensitivity in step between the widgets, the engine and the
 * Serialization store. Start loads the values and applies them; after that the widgets' calls
 * change the fields. A quality choice is saved at once, while a new sound or sensitivity value
 * waits for the next SaveSettings, which OnDestroy also calls. A save writes all three together,
 * so they must all be loaded before the first one.
 */
#include "player/SettingsController.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "persistence/Serialization.h"
#include "player/PlayerLook.h"
#include "player/SystemMemory.h"
#include "publisher/PublisherBridge.h"

namespace {

// Start puts the stored state on the widgets; that is not a choice of the player's, so the
// toggles' own actions (which save, or tell the publisher) must not run.
void Show(engine::ui::Toggle* toggle, bool on) {
    if (toggle)
        toggle->SetIsOnWithoutNotify(on);
}

} // namespace

void SettingsController::Start() {
    hasStarted = true;
    Sensitivity = Serialization::GetSensitivity();
    if (sensitivitySlider)
        sensitivitySlider->SetValueWithoutNotify(Sensitivity);
    // Sensitivity is static, so the source holds no pointer to this object and reads whatever the
    // slider last set.
    PlayerLook::SetSensitivitySource([] { return SettingsController::Sensitivity; });
    LoadSound();
    // Quality is loaded last because applying it saves: run before LoadSound, it would write the
    // default isSoundOn over the stored one.
    LoadQuality();
}

void SettingsController::LoadSound() {
    isSoundOn = Serialization::GetSoundOn();
    Show(soundOn, isSoundOn);
    Show(soundOff, !isSoundOn);
    ApplyVolume();
}

void SettingsController::LoadQuality() {
    quality = Serialization::GetQuality();
    // -1 means that no level is stored yet; the one picked from memory is saved by ApplyQuality
    // below.
    if (quality == -1)
        quality = FirstStartQuality();
    if (quality >= 0 && quality <= 2)
        ShowQualityToggles();
    ApplyQuality();
}

int SettingsController::FirstStartQuality() const {
    const std::optional<int> megabytes =
        systemMemorySize ? systemMemorySize() : SystemMemory::SystemMemorySize();
    if (!megabytes) {
        engine::log::Warning("settings", "the system memory could not be read; medium quality");
        return 1;
    }
    const int chosen = QualityForMemory(*megabytes);
    engine::log::Info("settings", "first start with {} MB of memory: quality {}", *megabytes,
                      chosen);
    return chosen;
}

int SettingsController::QualityForMemory(int megabytes) {
    // Both limits are exclusive: 2047 gives 0, 2048 and 3071 give 1, and 3072 gives 2.
    if (megabytes < lowMemoryLimit)
        return 0;
    if (megabytes < mediumMemoryLimit)
        return 1;
    return 2;
}

SettingsController::QualityLevel SettingsController::LevelOf(int level) {
    if (level == 0)
        return low;
    if (level == 1)
        return medium;
    return high;
}

void SettingsController::ShowQualityToggles() {
    Show(lowQuality, quality == 0);
    Show(mediumQuality, quality == 1);
    Show(highQuality, quality == 2);
}

void SettingsController::Update() {
    // A closed panel must return before TakeBackPress, or it would use up a press meant for
    // something else.
    if (!settingsPanel || !settingsPanel->activeSelf())
        return;
    if (engine::ui::ModalScreen::On(*settingsPanel).TakeBackPress())
        settingsPanel->SetActive(false);
}

void SettingsController::OnDestroy() {
    // A controller destroyed before Start still holds its defaults, and saving them would replace
    // the player's stored settings.
    if (!hasStarted)
        return;
    SaveSettings();
    PlayerLook::SetSensitivitySource(nullptr);
}

void SettingsController::ToggleLow(bool on) {
    if (on)
        Choose(0);
}

void SettingsController::ToggleMedium(bool on) {
    if (on)
        Choose(1);
}

void SettingsController::ToggleHigh(bool on) {
    if (on)
        Choose(2);
}

void SettingsController::Choose(int level) {
    quality = level;
    ApplyQuality();
}

void SettingsController::ApplyQuality() {
    const QualityLevel level = LevelOf(quality);
    Serialization::SetChunkDistanceDivider(level.chunkDistanceDivider);
    if (gameCamera)
        gameCamera->farClipPlane = level.farClipPlane;
    SaveSettings();
}

void SettingsController::ToggleSound(bool on) {
    PublisherBridge::Send("ADShowNative", soundAdvertSlot);
    isSoundOn = on;
    ApplyVolume();
}

void SettingsController::ApplyVolume() const {
    engine::AudioListener::SetVolume(isSoundOn ? 1.0f : 0.0f);
}

void SettingsController::SetSensitivity() {
    if (sensitivitySlider)
        Sensitivity = sensitivitySlider->value();
}

void SettingsController::SaveSettings() {
    Serialization::SaveSettings(isSoundOn, quality, Sensitivity);
}
