#pragma once

#include "engine/core/Component.h"

namespace engine::ui {
class Image;
}

// The bar on the tutorial's love button: it fills as the dragon grows happy.
class TutorialLoveBar : public engine::Component {
public:
    engine::ui::Image* fill = nullptr;

    // Happiness 0 to 1 (outside that range it is clamped).
    void SetHappiness(float happiness);
    float shown() const { return shown_; }

private:
    float shown_ = 0.0f;
};
