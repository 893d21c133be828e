#pragma once

#include "engine/render/Texture.h"

namespace engine {

enum class RenderTextureFormat { ARGB32 };

// An off-screen colour target with a depth buffer. A camera whose target it is draws into it
// instead of the window; materials and screen widgets can then show it like any texture.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits,
                  RenderTextureFormat format = RenderTextureFormat::ARGB32);

    int width() const override { return width_; }
    int height() const override { return height_; }
    int depthBits() const { return depthBits_; }
    RenderTextureFormat format() const { return format_; }
    // Its picture is read back: the backend then notes when each drawing into it is done
    // (Renderer::DrawingFinished), which costs a little for every drawing.
    bool readBack = false;

    // Set when each drawing into it clears its depth first (as cameras that clear do) and
    // nothing reads that depth afterwards: the backend may then give every such target of one
    // size the same depth buffer. Icons, drawn one after another, then take one between them.
    bool sharedDepth = false;

    // Allocation is lazy: the backend allocates on first use whether or not Create was called.
    void Create() { created_ = true; }
    bool IsCreated() const { return created_; }
    void Release();
    // How many times a camera has drawn into this texture (icons check they are drawn once).
    int renderCount() const { return renderCount_; }
    void NoteRendered() {
        ++renderCount_;
        created_ = true;
    }

private:
    int width_;
    int height_;
    int depthBits_;
    RenderTextureFormat format_;
    bool created_ = false;
    int renderCount_ = 0;
};

} // namespace engine
