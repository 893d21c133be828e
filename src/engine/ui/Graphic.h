#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiMesh.h"

#include <glm/glm.hpp>

namespace engine::ui {

class RectTransform;

// What a graphic needs to add its quads: the canvas's mesh, the matrix from the widget's space
// to canvas space, and how many screen pixels one canvas unit covers (text is rasterised at
// that size so it stays crisp).
struct UiDrawContext {
    UiMesh& mesh;
    glm::mat4 toCanvas{1.0f};
    float pixelsPerUnit = 1.0f;
};

// Anything a canvas draws. Graphics draw in sibling order, so later siblings lie on top; the
// topmost graphic that takes touches (raycastTarget) under a finger receives it, and one with
// raycastTarget off lets touches through to what lies beneath.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    // Colour after the tint of a selectable (pressed, disabled) that drives this graphic.
    glm::vec4 drawColor() const { return color * tint_; }
    void SetTint(glm::vec4 tint) { tint_ = tint; }
    const glm::vec4& tint() const { return tint_; }

    RectTransform& rectTransform() const;
    void Awake() override;
    virtual void Populate(UiDrawContext& context) const = 0;

private:
    glm::vec4 tint_{1.0f};
};

// Corners of a rectangle in canvas space through the given matrix, in UiMesh order.
std::array<glm::vec2, 4> MapRect(const glm::mat4& toCanvas, glm::vec2 low, glm::vec2 high);

} // namespace engine::ui
