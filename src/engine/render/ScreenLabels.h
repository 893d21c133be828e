#pragma once

#include "engine/render/FrameScene.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

// Immediate-mode labels in screen pixels (origin top-left). Code draws them each frame; the
// renderer shows this frame's labels over the picture and then forgets them.
struct ScreenLabel {
    glm::vec4 rect{0.0f}; // x, y, width, height in pixels
    std::string text;
    int fontSize = 14; // pixel height of a line
    glm::vec4 color{1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
};

class ScreenLabels {
public:
    // Ignored without a renderer, so headless runs queue nothing.
    static void Draw(ScreenLabel label);
    static const std::vector<ScreenLabel>& Pending() { return queue(); }
    static void Clear() { queue().clear(); }

private:
    static std::vector<ScreenLabel>& queue() {
        static std::vector<ScreenLabel> labels;
        return labels;
    }
};

} // namespace engine
