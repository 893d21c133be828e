#pragma once

#include "engine/render/FrameScene.h"
#include "engine/render/Texture.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// Immediate-mode drawing in screen pixels (origin top-left) over the finished picture. Code
// submits items each frame; the renderer draws this frame's items in submission order and then
// forgets them. Without a renderer (headless) nothing is queued.
struct ScreenLabel {
    glm::vec4 rect{0.0f}; // x, y, width, height in pixels
    std::string text;
    int fontSize = 14; // pixel height of a line
    glm::vec4 color{1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
};

struct ScreenImage {
    glm::vec4 rect{0.0f};                     // x, y, width, height in pixels
    std::shared_ptr<const Texture> texture;   // none: a plain colour
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f}; // u, v, width, height of the picture shown
    glm::vec4 color{1.0f};
};

using OverlayItem = std::variant<ScreenLabel, ScreenImage>;

class ScreenOverlay {
public:
    static void Label(ScreenLabel label);
    static void Image(ScreenImage image);
    static const std::vector<OverlayItem>& Pending() { return queue(); }
    static void Clear() { queue().clear(); }

private:
    static std::vector<OverlayItem>& queue();
};

} // namespace engine
