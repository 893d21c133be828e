#pragma once

#include "engine/core/Component.h"
#include "engine/render/FrameScene.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

// Text shown in the world, in the object's x-y plane, read from its -z side (a camera looking
// along +z at it reads it left to right). A line is characterSize x fontSize / 10 units high.
class TextMesh : public Component {
public:
    TextMesh() = default;
    explicit TextMesh(std::string initialText) : text(std::move(initialText)) {}
    ~TextMesh() override;

    std::string text;
    glm::vec4 color{1.0f};
    float characterSize = 1.0f;
    int fontSize = 10;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;

    // Alpha of the colour, which fades may push below 0 (drawn as invisible).
    float alpha() const { return color.a; }
    void SetAlpha(float value) { color.a = value; }

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
