/*
 * Runs the scene picture through a chain of full-screen shader passes and leaves the result in the
 * framebuffer that was bound when Apply began. The scene goes into a_ through SceneTarget; Apply
 * then alternates between a_ and b_, each pass reading what the one before it wrote. Both calls
 * need the same width and height, since Ensure replaces the targets on a change of size and the
 * drawn scene would go with them.
 */
#include "platform/gl/PostChain.h"

#include "platform/gl/Shaders.h"

#include <vector>

namespace platform::gl {

PostChain::PostChain(std::shared_ptr<DeletionQueue> queue)
    : queue_(std::move(queue)), copy_("copy", shaders::kFullscreenVertex, shaders::kCopyFragment),
      tint_("tint", shaders::kFullscreenVertex, shaders::kTintFragment),
      underwater_("underwater", shaders::kFullscreenVertex, shaders::kUnderwaterFragment),
      drops_("water drops", shaders::kFullscreenVertex, shaders::kWaterDropsFragment) {
    // A core profile context draws nothing without a vertex array bound, even when the vertex
    // shader takes its corners from gl_VertexID alone.
    glGenVertexArrays(1, &emptyVao_);
}

bool PostChain::valid() const {
    return copy_.valid() && tint_.valid() && underwater_.valid() && drops_.valid();
}

void PostChain::Ensure(int width, int height) {
    if (a_ && a_->width() == width && a_->height() == height)
        return;
    // Only the first target holds the scene; the second receives nothing but full-screen passes,
    // drawn with the depth test off, so it asks for 0 where the first asks for 24.
    a_ = std::make_unique<GlRenderTarget>(queue_, width, height, 24, true);
    b_ = std::make_unique<GlRenderTarget>(queue_, width, height, 0, true);
}

GlRenderTarget& PostChain::SceneTarget(int width, int height) {
    Ensure(width, height);
    return *a_;
}

void PostChain::Pass(GlProgram& program, GLuint source, GLuint destination, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    glViewport(0, 0, width, height);
    program.Use();
    program.Set("uScene", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void PostChain::Apply(const engine::PostEffectSettings& effects, int width, int height) {
    // Read before Ensure and the passes can change the binding: the last pass writes here, so the
    // caller must have the final framebuffer bound already.
    GLint window = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &window);
    Ensure(width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    std::vector<GlProgram*> passes;
    // Uniform values stay with their program, so they can be set while the list is built and still
    // hold when Pass uses the program again.
    if (effects.underwater) {
        underwater_.Use();
        underwater_.Set("uTime", effects.time);
        underwater_.Set("uAmount", effects.underwaterAmount);
        underwater_.Set("uFrequency", effects.underwaterFrequency);
        passes.push_back(&underwater_);
    }
    if (effects.waterDrops) {
        drops_.Use();
        drops_.Set("uTime", effects.time);
        drops_.Set("uStrength", effects.waterDropVisibility);
        drops_.Set("uAspect", static_cast<float>(width) / static_cast<float>(height));
        passes.push_back(&drops_);
    }
    if (effects.tint) {
        tint_.Use();
        tint_.Set("uTint", effects.tintColor);
        tint_.Set("uStrength", effects.tintStrength);
        passes.push_back(&tint_);
    }
    // The scene sits in an offscreen target, so even with no effect enabled one pass has to carry
    // it to the window.
    if (passes.empty())
        passes.push_back(&copy_);
    GlRenderTarget* source = a_.get();
    GlRenderTarget* spare = b_.get();
    // With three effects the picture goes a_ to b_, b_ to a_, a_ to the window; with one, a_
    // straight to the window. The swap after each pass keeps a pass from sampling the texture it
    // draws into.
    for (std::size_t i = 0; i < passes.size(); ++i) {
        bool last = i + 1 == passes.size();
        GLuint destination = last ? static_cast<GLuint>(window) : spare->framebuffer();
        Pass(*passes[i], source->colour(), destination, width, height);
        std::swap(source, spare);
    }
    glEnable(GL_DEPTH_TEST);
}

} // namespace platform::gl
