#pragma once

#include "engine/render/PostEffectSettings.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlResources.h"

#include <memory>

namespace platform::gl {

// The camera image effects, each a full-screen pass; the picture goes through the enabled ones
// (distortion, drops, tint) between two screen-sized targets and ends on the window.
class PostChain {
public:
    explicit PostChain(std::shared_ptr<DeletionQueue> queue);

    bool valid() const;
    // The target the scene is drawn into when effects are on, sized to the window.
    GlRenderTarget& SceneTarget(int width, int height);
    // Runs the effects on the scene target and writes the result to the bound window framebuffer.
    void Apply(const engine::PostEffectSettings& effects, int width, int height);

private:
    void Ensure(int width, int height);
    void Pass(GlProgram& program, GLuint source, GLuint destination, int width, int height);

    std::shared_ptr<DeletionQueue> queue_;
    GlProgram copy_, tint_, underwater_, drops_;
    std::unique_ptr<GlRenderTarget> a_, b_;
    GLuint emptyVao_ = 0;
};

} // namespace platform::gl
