#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#include <memory>
#include <string>

namespace platform {

struct DisplayOptions {
    std::string title = "Hatchling Hills";
    int width = 1280;
    int height = 720;
    bool hidden = false;
    bool vsync = true;
};

// The window and the renderer drawing into it, opened together. The renderer becomes the
// active engine::Renderer for the display's life. Nothing here exposes SDL or GL.
class Display {
public:
    // Null when no window or GL context can be had (the reason is logged).
    static std::unique_ptr<Display> Open(const DisplayOptions& options);
    ~Display();

    engine::Window& window();
    engine::Renderer& renderer();
    // Blocks until the GPU has finished everything submitted (timing).
    void WaitForGpu();
    // Draw calls and triangles of the last frame.
    int drawCalls() const;
    long long triangles() const;

private:
    struct Parts;
    explicit Display(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

} // namespace platform
