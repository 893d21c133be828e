#pragma once

#include "engine/render/Image.h"

#include <filesystem>

namespace platform::gl {

// The bound framebuffer's pixels, row 0 at the top, alpha forced opaque (blending leaves
// partial alpha in the framebuffer that would make the picture see-through in a viewer).
engine::Image ReadFramebuffer(int width, int height);
bool WritePng(const engine::Image& image, const std::filesystem::path& path);

} // namespace platform::gl
