#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// The overlay that covers the world scene until the chunk streamer has built the land around
// the start: a main text that cycles "建造世界中" with zero to three full stops, and a sub-text
// that changes at each return to no full stops, using each entry of its list once.
//
// `Showing` is process-wide and only the first Hide() clears it, so on a later entry into the
// world scene the overlay starts hidden; nothing would ever hide it otherwise.
class Loading : public engine::Component {
public:
    static inline bool Showing = true;
    static inline Loading* Instance = nullptr;

    // The texts the overlay shows; LoadingPanelView draws them.
    std::string LoadingText = "建造世界中";
    std::string LoadingSubText;
    engine::GameObject* loadingPanel = nullptr;
    float timeBetweenLoadingTextUpdate = 0.6f;
    float timeSinceLoadingTextUpdate = 0.0f;
    int loadingCycleCount = 0; // 0 to 3
    std::vector<std::string> loadingSubTextStrings = {
        "雕刻洞穴", "生成湖", "生成山脉", "生成云朵",   "转录小马", "生长草地",
        "",         "",       "协调罗盘", "妖精的形成", "润湿水",   "雕刻天空",
        "整治岩石", "",       "花草",     "采样斑纹"};

    // Hides the overlay of the current scene: at once for the streamer, the panel itself a second
    // later.
    static void Hide();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void AdvanceText();
    engine::Routine HidePanelLater();
};
