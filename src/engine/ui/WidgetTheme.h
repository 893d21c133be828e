#pragma once

#include "engine/ui/Image.h"

#include <glm/glm.hpp>

namespace engine::ui {

// The look shared by the built-in widgets: soft rounded shapes and bright, friendly colours
// with dark text that reads well on them.
struct WidgetTheme {
    glm::vec4 panel{0.13f, 0.20f, 0.33f, 0.88f};
    glm::vec4 button{1.0f, 0.72f, 0.20f, 1.0f};
    glm::vec4 buttonText{0.20f, 0.12f, 0.04f, 1.0f};
    glm::vec4 text{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 field{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 fieldText{0.12f, 0.14f, 0.20f, 1.0f};
    glm::vec4 placeholder{0.55f, 0.58f, 0.65f, 1.0f};
    glm::vec4 accent{0.33f, 0.80f, 0.45f, 1.0f};
    glm::vec4 track{0.80f, 0.84f, 0.90f, 1.0f};
    glm::vec4 touchControl{1.0f, 1.0f, 1.0f, 0.35f};

    // A white rounded rectangle to slice (corner radius 24 texture pixels).
    static const Sprite& Rounded();
    // A white disc with a soft edge.
    static const Sprite& Disc();
    static const WidgetTheme& Default();
};

} // namespace engine::ui
