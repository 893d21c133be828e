/*
 * Reads the bound framebuffer back into an image and writes images out as PNG files.
 */
#include "platform/gl/Screenshot.h"

#include "engine/core/Log.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <vector>

namespace platform::gl {

engine::Image ReadFramebuffer(int width, int height) {
    // The cast comes first so that the whole product is computed in size_t rather than int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    // Pack alignment 1 means GL adds no padding between rows, which the index arithmetic below
    // relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    engine::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // GL returns the bottom row first: at height 3, image row 0 comes from read row 2.
            const std::uint8_t* p =
                &pixels[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
            image.Set(x, y, {p[0], p[1], p[2], 255});
        }
    return image;
}

bool WritePng(const engine::Image& image, const std::filesystem::path& path) {
    if (path.has_parent_path()) {
        // A failure here is not reported by itself; if the directory is missing, the write below
        // fails and logs it.
        std::error_code ignored;
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    // The last argument is the distance between rows in bytes, four per pixel with no padding; a
    // result of 0 means failure.
    int ok = stbi_write_png(path.string().c_str(), image.width(), image.height(), 4,
                            image.bytes().data(), image.width() * 4);
    if (ok == 0) {
        engine::log::Error("render", "could not write the picture {}", path.string());
        return false;
    }
    engine::log::Info("render", "wrote {} ({} x {})", path.string(), image.width(), image.height());
    return true;
}

} // namespace platform::gl
