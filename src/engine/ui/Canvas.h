#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiMesh.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine::ui {

class RectTransform;

// The root of a tree of widgets. A screen canvas covers the screen and scales a 1280 x 720
// landscape reference so that the whole reference always fits: on a wider phone the extra room
// is on the left and right, on a 4:3 tablet above and below, and widgets anchored to edges and
// corners follow them. A world canvas is a flat panel in the scene (a meter above a creature),
// sized in canvas units and scaled into world units by worldUnitsPerCanvasUnit.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpace;
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    // Canvases draw in rising order and take touches in falling order.
    int sortingOrder = 0;
    // World canvases: their size and scale.
    glm::vec2 worldSize{200.0f, 50.0f};
    float worldUnitsPerCanvasUnit = 0.01f;
    // Pixels of a world canvas's text rasterisation per canvas unit.
    float worldPixelsPerUnit = 2.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Screen pixels per canvas unit (screen canvases), as of the last layout.
    float scaleFactor() const { return scaleFactor_; }
    glm::vec2 size() const { return size_; }
    RectTransform& rectTransform() const;

    // Lays out every widget below this canvas for a screen of the given pixel size.
    void Layout(glm::vec2 screenPixels);
    // Fills mesh with the quads of every active, enabled graphic in draw order.
    void Build(UiMesh& mesh) const;
    // Canvas space to screen pixels (y up) for screen canvases; to world space for world ones.
    glm::mat4 CanvasToScreen() const;
    glm::mat4 CanvasToWorld() const;

    // Live canvases, ordered by sortingOrder (stable in the order they were enabled).
    static std::vector<Canvas*> Ordered();
    static void LayoutAll(glm::vec2 screenPixels);

private:
    float scaleFactor_ = 1.0f;
    glm::vec2 size_{1280.0f, 720.0f};
};

float CanvasScaleFor(glm::vec2 screenPixels, glm::vec2 reference);

} // namespace engine::ui
