#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <optional>

namespace engine {
class Camera;
class GameObject;
namespace ui {
class Slider;
class Toggle;
} // namespace ui
} // namespace engine

// The settings panel's three choices: sound on or off, graphics quality low, medium or high,
// and the look sensitivity. Loaded from the preference store when it starts, applied (listener
// volume; the camera's far clipping distance and the chunk streaming divider) and saved back.
// The toggles and the slider call the public operations; the game manager calls SaveSettings.
class SettingsController : public engine::Component {
public:
    struct QualityLevel {
        float farClipPlane;
        float chunkDistanceDivider;
    };
    static constexpr QualityLevel low{30.0f, 3.0f};
    static constexpr QualityLevel medium{60.0f, 2.0f};
    static constexpr QualityLevel high{90.0f, 1.0f};
    // First start: below these many megabytes of memory low, then medium, else high.
    static constexpr int lowMemoryLimit = 2048;
    static constexpr int mediumMemoryLimit = 3072;
    static constexpr const char* soundAdvertSlot = "107";

    // Look sensitivity, read by the look controller.
    static inline float Sensitivity = 2.0f;
    // Megabytes of device memory; the operating system's unless a test puts its own here.
    static inline std::function<std::optional<int>()> systemMemorySize;

    bool isSoundOn = true;
    int quality = 1; // 0 low, 1 medium, 2 high
    engine::ui::Toggle* soundOn = nullptr;
    engine::ui::Toggle* soundOff = nullptr;
    engine::ui::Toggle* lowQuality = nullptr;
    engine::ui::Toggle* mediumQuality = nullptr;
    engine::ui::Toggle* highQuality = nullptr;
    engine::Camera* gameCamera = nullptr; // optional
    engine::GameObject* settingsPanel = nullptr;
    engine::ui::Slider* sensitivitySlider = nullptr;
    bool hasStarted = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // True picks the level and applies it; false is ignored.
    void ToggleLow(bool on);
    void ToggleMedium(bool on);
    void ToggleHigh(bool on);
    // Tells the publisher's service first (a native advert slot), then applies the volume.
    void ToggleSound(bool on);
    void SetSensitivity();
    void SaveSettings();

    // Low below 2048 MB, medium below 3072 MB, else high.
    static int QualityForMemory(int megabytes);
    // The level table's row; any value but 0 and 1 reads the high row.
    static QualityLevel LevelOf(int quality);

private:
    void LoadSound();
    void LoadQuality();
    void ShowQualityToggles();
    void ApplyVolume() const;
    void ApplyQuality();
    void Choose(int level);
    int FirstStartQuality() const;
};
