#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

class Loading;

// Draws the loading overlay while its panel object is active: an opaque cover over the whole
// screen with the main text and the sub-text below it in the middle.
class LoadingPanelView : public engine::Component {
public:
    Loading* loading = nullptr;
    glm::vec4 coverColor{0.16f, 0.55f, 0.32f, 1.0f};
    glm::vec4 textColor{1.0f, 1.0f, 1.0f, 1.0f};

    void LateUpdate() override;
};
