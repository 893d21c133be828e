/*
 * Computes sizes and positions for the children of grids and vertical lists, and optionally the
 * height of the list itself. FitSize writes only the widget's sizeDelta.y, using the width of its
 * last layout; ArrangeChildren then writes anchors, sizes and positions, which the children's own
 * layout turns into rectangles. Within each group both methods use the same helper, ColumnsFor or
 * PreferredChildHeight, so for equal widths the fitted height agrees with the arranged rows.
 */
#include "engine/ui/LayoutGroups.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui {
namespace {

std::vector<RectTransform*> ActiveChildren(RectTransform& self) {
    std::vector<RectTransform*> children;
    for (const auto& child : self.gameObject().children())
        if (child->activeSelf())
            if (RectTransform* rect = child->GetComponent<RectTransform>())
                children.push_back(rect);
    return children;
}

void FitDescendant(RectTransform& rect) {
    for (LayoutController* controller : rect.gameObject().GetComponents<LayoutController>())
        controller->FitSize(rect);
}

} // namespace

int GridLayoutGroup::ColumnsFor(float width) const {
    if (constraint == Constraint::FixedColumnCount)
        return std::max(1, constraintCount);
    // One extra spacing is added because n cells have only n - 1 gaps. Without padding, width 320,
    // cells of 100 and spacing 10 give 330 / 110 = 3 columns; without the extra 10 the result
    // would be 2.
    float inner = width - padding.left - padding.right + spacing.x;
    return std::max(1,
                    static_cast<int>(std::floor(inner / std::max(1.0f, cellSize.x + spacing.x))));
}

void GridLayoutGroup::FitSize(RectTransform& self) {
    if (!fitHeight)
        return;
    auto count = static_cast<int>(ActiveChildren(self).size());
    int columns = ColumnsFor(self.rect().width());
    // Integer division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows, and no
    // children give 0 rows, leaving just the padding.
    int rows = (count + columns - 1) / columns;
    float height = padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y +
                   static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    self.sizeDelta.y = height;
}

void GridLayoutGroup::ArrangeChildren(RectTransform& self) {
    int columns = ColumnsFor(self.rect().width());
    int index = 0;
    for (RectTransform* child : ActiveChildren(self)) {
        int column = index % columns, row = index / columns;
        child->anchorMin = child->anchorMax = {0.0f, 1.0f};
        child->sizeDelta = cellSize;
        // The anchor is the parent's top-left corner and y points up, so lower rows need negative
        // offsets.
        glm::vec2 cellTopLeft(padding.left + static_cast<float>(column) * (cellSize.x + spacing.x),
                              -(padding.top + static_cast<float>(row) * (cellSize.y + spacing.y)));
        // anchoredPosition places the pivot, not the corner, so the pivot's distance from the
        // cell's top-left is added: a centred pivot in a 100 by 100 cell adds (50, -50).
        child->anchoredPosition = cellTopLeft + glm::vec2(cellSize.x * child->pivot.x,
                                                          -cellSize.y * (1.0f - child->pivot.y));
        ++index;
    }
}

float PreferredChildHeight(RectTransform& child, float width) {
    // A nested group must be fitted first, or the sizeDelta.y returned below would still hold its
    // old height. An enabled text on the child takes precedence over that height.
    FitDescendant(child);
    if (const Text* text = child.gameObject().GetComponent<Text>(); text && text->enabled())
        return text->PreferredHeight(width);
    return child.sizeDelta.y;
}

void VerticalLayoutGroup::FitSize(RectTransform& self) {
    if (!fitHeight)
        return;
    float width = self.rect().width() - padding.left - padding.right;
    float height = padding.top + padding.bottom;
    std::vector<RectTransform*> children = ActiveChildren(self);
    for (RectTransform* child : children)
        height += PreferredChildHeight(*child, width);
    // The empty case is tested because size() is unsigned and 0 - 1 would wrap to a huge number.
    height += spacing * static_cast<float>(children.empty() ? 0 : children.size() - 1);
    self.sizeDelta.y = height;
}

void VerticalLayoutGroup::ArrangeChildren(RectTransform& self) {
    float width = self.rect().width() - padding.left - padding.right;
    float y = padding.top;
    for (RectTransform* child : ActiveChildren(self)) {
        float height = PreferredChildHeight(*child, width);
        child->anchorMin = {0.0f, 1.0f};
        child->anchorMax = {1.0f, 1.0f};
        child->pivot = {0.5f, 1.0f};
        // The anchors span the parent's full width, so the width is given as a negative difference
        // from it.
        child->sizeDelta = {-(padding.left + padding.right), height};
        // The pivot is at the horizontal centre, so unequal padding shifts it by half the
        // difference: left 20 and right 10 move it 5 to the right.
        child->anchoredPosition = {(padding.left - padding.right) * 0.5f, -y};
        y += height + spacing;
    }
}

} // namespace engine::ui
