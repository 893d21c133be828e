#pragma once

#include "engine/core/Component.h"

// Fades the 3-D text on its object out over duration seconds, starting delay seconds after it
// starts. The alpha keeps falling past zero (the text simply stays invisible).
class TextMeshFadeAlpha : public engine::Component {
public:
    float delay = 0.0f;
    float duration = 1.0f;
    float perSecond = 0.0f;
    double startTime = 0.0;

    void Start() override;
    void Update() override;
};
