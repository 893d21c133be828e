/*
 * Lays out canvases and turns them into meshes, in two top-down walks over their children. Layout
 * sets the root rect and the scale, then fits, places and arranges each active child; Build reads
 * those rects and that scale, so it has to come after Layout. Enabled canvases sit in one shared
 * list, which LayoutAll works through by sortingOrder.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cassert>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::ui {
namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void LayoutChildren(GameObject& object, const UiRect& parentRect) {
    for (const auto& child : object.children()) {
        if (!child->activeSelf())
            continue;
        // A child without a rect transform passes its parent's rect on.
        UiRect inner = parentRect;
        if (RectTransform* rect = child->GetComponent<RectTransform>()) {
            std::vector<LayoutController*> controllers = child->GetComponents<LayoutController>();
            // A child's own size must be settled before it is placed in its parent, and its placed
            // rect is needed before it arranges its children.
            for (LayoutController* controller : controllers)
                controller->FitSize(*rect);
            rect->ApplyLayout(parentRect);
            for (LayoutController* controller : controllers)
                controller->ArrangeChildren(*rect);
            inner = rect->rect();
        }
        LayoutChildren(*child, inner);
    }
}

// The axis-aligned box around the corners, which is larger than the rect itself when that is
// tilted.
UiRect Bounds(const std::array<glm::vec2, 4>& corners) {
    glm::vec2 low = corners[0], high = corners[0];
    for (const glm::vec2& corner : corners) {
        low = glm::min(low, corner);
        high = glm::max(high, corner);
    }
    return {low, high - low};
}

void BuildChildren(const GameObject& object, UiMesh& mesh, const glm::mat4& toCanvas,
                   float pixelsPerUnit, std::optional<UiRect> clip) {
    for (const auto& child : object.children()) {
        if (!child->activeSelf())
            continue;
        glm::mat4 matrix = toCanvas * child->transform().localMatrix();
        UiDrawContext context{mesh, matrix, pixelsPerUnit};
        for (const Graphic* graphic : child->GetComponents<Graphic>()) {
            if (!graphic->enabled())
                continue;
            mesh.SetClip(clip);
            graphic->Populate(context);
        }
        // A mask clips its children but not its own graphics, which were drawn above. Nested masks
        // can only narrow the area.
        std::optional<UiRect> inner = clip;
        RectMask* mask = child->GetComponent<RectMask>();
        RectTransform* rect = child->GetComponent<RectTransform>();
        if (mask && mask->enabled() && rect) {
            UiRect own = Bounds(MapRect(matrix, rect->rect().min, rect->rect().max()));
            inner = clip ? clip->Intersect(own) : own;
        }
        BuildChildren(*child, mesh, matrix, pixelsPerUnit, inner);
    }
    // The last child may have left a narrower clip set.
    mesh.SetClip(clip);
}

} // namespace

// Takes the smaller ratio, so the reference area fits both ways: 1920x1080 pixels against
// 1080x1920 give min(1.78, 0.5625) = 0.5625. The lower bound keeps Layout from dividing by zero.
float CanvasScaleFor(glm::vec2 screenPixels, glm::vec2 reference) {
    glm::vec2 ratio = screenPixels / reference;
    return std::max(1e-4f, std::min(ratio.x, ratio.y));
}

void Canvas::Awake() {
    if (!gameObject().GetComponent<RectTransform>())
        gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    auto& canvases = Registry();
    canvases.erase(std::remove(canvases.begin(), canvases.end(), this), canvases.end());
}

RectTransform& Canvas::rectTransform() const {
    RectTransform* rect = gameObject().GetComponent<RectTransform>();
    assert(rect && "a canvas needs a rect transform");
    return *rect;
}

void Canvas::Layout(glm::vec2 screenPixels) {
    UiRect root;
    if (renderMode == RenderMode::ScreenSpace) {
        scaleFactor_ = CanvasScaleFor(screenPixels, referenceResolution);
        size_ = screenPixels / scaleFactor_;
        root = UiRect{glm::vec2(0.0f), size_};
    } else {
        scaleFactor_ = worldPixelsPerUnit;
        size_ = worldSize;
        // Centred on the origin: a 4 by 2 canvas starts at (-2, -1).
        root = UiRect{-worldSize * 0.5f, worldSize};
    }
    rectTransform().SetRect(root);
    LayoutChildren(gameObject(), root);
}

void Canvas::Build(UiMesh& mesh) const {
    mesh.Clear();
    BuildChildren(gameObject(), mesh, glm::mat4(1.0f), scaleFactor_, std::nullopt);
    mesh.SetClip(std::nullopt);
}

glm::mat4 Canvas::CanvasToScreen() const {
    return glm::scale(glm::mat4(1.0f), glm::vec3(scaleFactor_, scaleFactor_, 1.0f));
}

glm::mat4 Canvas::CanvasToWorld() const {
    return glm::scale(transform().localToWorldMatrix(), glm::vec3(worldUnitsPerCanvasUnit));
}

std::vector<Canvas*> Canvas::Ordered() {
    std::vector<Canvas*> ordered = Registry();
    // Stable, so canvases of equal order stay in the order they were enabled.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return ordered;
}

void Canvas::LayoutAll(glm::vec2 screenPixels) {
    // Ordered returns a copy, so a canvas enabled or disabled during layout does not upset this
    // loop.
    for (Canvas* canvas : Ordered())
        canvas->Layout(screenPixels);
}

} // namespace engine::ui
