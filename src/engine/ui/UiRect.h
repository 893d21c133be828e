/*
 * Gives UI code one rectangle type with point and overlap tests; points on the edges count as
 * inside.
 */
#pragma once

#include <glm/glm.hpp>

namespace engine::ui {

// An axis-aligned rectangle: min corner and size, y up.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x &&
               point.y <= min.y + size.y;
    }
    UiRect Intersect(const UiRect& other) const {
        glm::vec2 low = glm::max(min, other.min);
        // Raising high to low keeps the size from going negative: spans 0..10 and 20..30 give low
        // 20, high 20 and size 0.
        glm::vec2 high = glm::max(low, glm::min(max(), other.max()));
        return {low, high - low};
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

} // namespace engine::ui
