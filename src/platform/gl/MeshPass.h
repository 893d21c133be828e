#pragma once

#include "engine/render/FrameScene.h"
#include "engine/render/Mesh.h"
#include "platform/gl/GlResources.h"
#include "platform/gl/MeshPrograms.h"

#include <memory>

namespace platform::gl {

struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    int programChanges = 0;
    void Reset() { *this = {}; }
};

// Draws the mesh lists of a frame scene with the lit mesh program variants.
class MeshPass {
public:
    explicit MeshPass(std::shared_ptr<DeletionQueue> queue);

    bool valid() { return programs_.valid(); }
    // Takes the per-view values (camera, lights, fog, time); each variant gets them when it is
    // first used in the view.
    void Begin(const engine::FrameScene& scene, float time);
    void Draw(const engine::MeshDraw& draw, RenderStats& stats);
    // Forgets the last material so the next draw sets all its state again.
    void End();
    // Draws a speck of no area with the material into the bound framebuffer: the variant is
    // built and the driver makes its code for the material's state, and no pixel changes.
    void Prepare(const engine::Material& material, int pointLights, bool packed);

    // Binds the texture's GL object on unit 0; false when there is none to bind.
    bool BindTexture(const engine::Texture* texture);

private:
    void Submit(const engine::MeshDraw& draw, GlMesh& mesh, RenderStats& stats);
    void Use(MeshPrograms::Entry& entry, RenderStats& stats);
    void SetViewUniforms(GlProgram& program);
    void SetPointLights(MeshPrograms::Entry& entry, std::uint8_t lights);
    void ApplyMaterial(const engine::Material& material, bool textured);

    std::shared_ptr<DeletionQueue> queue_;
    SharedQuadIndices quads_;
    MeshPrograms programs_;
    engine::FrameScene unseen_; // the view of a Prepare's draw
    engine::Mesh speck_, packedSpeck_;
    const engine::FrameScene* scene_ = nullptr;
    float time_ = 0.0f;
    unsigned viewStamp_ = 0;
    MeshPrograms::Entry* entry_ = nullptr; // in use
    const engine::Material* current_ = nullptr;
    bool textured_ = false; // the current material's texture is bound
    int lights_ = -1;       // the point lights set on the current variant; -1 none yet
};

// Blend and depth-write state for a blend mode.
void ApplyBlend(engine::BlendMode blend);

} // namespace platform::gl
