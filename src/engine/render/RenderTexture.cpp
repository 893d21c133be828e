/*
 * Sets up a render texture's size, format and sampling; Release resets its GPU slot but keeps
 * these and the render count.
 */
#include "engine/render/RenderTexture.h"

#include <cassert>

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : width_(width), height_(height), depthBits_(depthBits), format_(format) {
    assert(width > 0 && height > 0);
    filter = TextureFilter::Linear;
    wrap = TextureWrap::Clamp;
}

void RenderTexture::Release() {
    gpu.reset();
    created_ = false;
}

} // namespace engine
