#pragma once

#include <glm/glm.hpp>

namespace engine {

// Scene-wide atmosphere, read by the renderer every frame; the day cycle writes these.
struct RenderSettings {
    // Ambient colour at intensity 1; a surface in shade shows its colour times this.
    static inline glm::vec4 ambientLight{0.56f, 0.56f, 0.6f, 1.0f};
    static inline float ambientIntensity = 1.0f;
    static inline bool fog = false;
    static inline glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    // Linear fog. The renderer keeps the end inside the camera's far clipping distance so the
    // edge of the drawn world always melts into the fog colour.
    static inline float fogStartDistance = 20.0f;
    static inline float fogEndDistance = 90.0f;
};

// Side-by-side stereo for a phone held in a headset.
struct XRSettings {
    static inline bool enabled = false;
    static inline float eyeSeparation = 0.064f; // units between the two eyes
    static inline const char* loadedDeviceName = "";
};

// Values of Screen::sleepTimeout.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// Size of the screen in pixels (the window, or 1280 x 720 when headless), and whether the
// device may dim and sleep while the game runs (the window applies it).
struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static inline int sleepTimeout = SleepTimeout::SystemSetting;
};

} // namespace engine
