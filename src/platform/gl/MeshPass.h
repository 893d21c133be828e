#pragma once

#include "engine/render/FrameScene.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlResources.h"

#include <memory>

namespace platform::gl {

struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    void Reset() { *this = {}; }
};

// Draws the mesh lists of a frame scene with the lit mesh program.
class MeshPass {
public:
    explicit MeshPass(std::shared_ptr<DeletionQueue> queue);

    bool valid() const { return program_.valid(); }
    // Sets the per-view uniforms: camera, lights, fog, time.
    void Begin(const engine::FrameScene& scene, float time);
    void Draw(const engine::MeshDraw& draw, RenderStats& stats);
    // Forgets the last material so the next draw sets all its state again.
    void End();

    // Binds the texture's GL object on unit 0; false when there is none to bind.
    bool BindTexture(const engine::Texture* texture);

private:
    void ApplyMaterial(const engine::Material& material);

    std::shared_ptr<DeletionQueue> queue_;
    GlProgram program_;
    const engine::Material* current_ = nullptr;
    bool sceneFog_ = false;
    glm::vec2 sceneFogRange_{0.0f};
    struct Locations {
        GLint model, normalMatrix, color, hasTexture, vertexColors, cutoff, lit, wrap, uvTransform,
            wave, fog, fresnel, fogRange;
    } at_{};
};

// Blend and depth-write state for a blend mode.
void ApplyBlend(engine::BlendMode blend);

} // namespace platform::gl
