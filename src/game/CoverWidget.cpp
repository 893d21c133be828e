#include "game/CoverWidget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void CoverWidget::LateUpdate() {
    Follow();
}

bool CoverWidget::Follow() {
    engine::GameObject* other = target ? target() : nullptr;
    if (!other || !other->activeInHierarchy())
        return false;
    auto* from = other->GetComponent<engine::ui::RectTransform>();
    auto* own = gameObject().GetComponent<engine::ui::RectTransform>();
    if (!from || !own)
        return false;
    // Screen canvases share one space, so the other canvas's corners are this one's too; the
    // widget's parent is expected to fill its canvas.
    const auto corners = from->CanvasCorners();
    own->Place({0.0f, 0.0f}, corners[0], corners[2] - corners[0]);
    return true;
}
