#include "platform/gl/MeshPass.h"

#include "engine/render/RenderTexture.h"
#include "platform/gl/Shaders.h"

#include <algorithm>
#include <bit>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

namespace platform::gl {

namespace {

// A texture that cannot be bound draws as the untextured variant (the material's colour).
bool Bindable(const engine::Texture* texture) {
    return dynamic_cast<const engine::Texture2D*>(texture) != nullptr ||
           dynamic_cast<const engine::RenderTexture*>(texture) != nullptr;
}

// Blending a fully clear colour leaves every pixel as it was (nothing is written to the
// depth buffer either); only the water's grazing look raises the alpha it is given.
bool LeavesNoTrace(const engine::Material& material) {
    const bool blended = material.blend == engine::BlendMode::Transparent ||
                         material.blend == engine::BlendMode::Additive;
    return blended && material.color.a <= 0.0f && material.fresnel <= 0.0f;
}

} // namespace

void ApplyBlend(engine::BlendMode blend) {
    switch (blend) {
    case engine::BlendMode::Opaque:
    case engine::BlendMode::Cutout:
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        break;
    case engine::BlendMode::Transparent:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        break;
    case engine::BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    }
}

MeshPass::MeshPass(std::shared_ptr<DeletionQueue> queue)
    : queue_(std::move(queue)), quads_(queue_) {
    // One triangle with its three corners in one point: it passes every stage a real draw
    // passes, and covers no pixel.
    speck_.SetVertices(std::vector<glm::vec3>(3, glm::vec3(0.0f)));
    const std::int32_t corners[] = {0, 1, 2};
    speck_.SetTriangles(corners);
    const std::vector<glm::vec3> point(3, glm::vec3(0.0f));
    packedSpeck_.SetPacked(point, corners, {}, {}, 1.0f);
}

void MeshPass::Begin(const engine::FrameScene& scene, float time) {
    scene_ = &scene;
    time_ = time;
    ++viewStamp_;
    entry_ = nullptr;
    current_ = nullptr;
    glEnable(GL_CULL_FACE);
}

void MeshPass::SetViewUniforms(GlProgram& program) {
    const auto& view = scene_->view;
    const auto& light = scene_->lighting;
    program.Set("uViewProjection", view.ViewProjection());
    program.Set("uCameraPosition", view.position);
    program.Set("uTime", time_);
    program.Set("uTexture", 0);
    program.Set("uAmbient", light.ambient);
    program.Set("uSunDirection", glm::normalize(light.sunDirection));
    program.Set("uSunColor", light.sunColor);
    program.Set("uFogColor", light.fogColor);
}

void MeshPass::Use(MeshPrograms::Entry& entry, RenderStats& stats) {
    if (&entry == entry_)
        return;
    entry.program->Use();
    ++stats.programChanges;
    if (entry.viewStamp != viewStamp_) {
        SetViewUniforms(*entry.program);
        entry.viewStamp = viewStamp_;
    }
    entry_ = &entry;
    current_ = nullptr;
    lights_ = -1;
}

// Only the lights that reach the draw, so a pixel loops over as few as possible. Each light
// goes as its position and the inverse square of its range, what the falloff needs.
void MeshPass::SetPointLights(MeshPrograms::Entry& entry, std::uint8_t lights) {
    if (lights_ == lights)
        return;
    const auto& points = scene_->lighting.points;
    int count = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if ((lights & (1u << i)) == 0)
            continue;
        const std::string index = std::to_string(count++);
        const auto& p = points[i];
        entry.program->Set(("uPointPositionRange[" + index + "]").c_str(),
                           glm::vec4(p.position, 1.0f / (p.range * p.range)));
        entry.program->Set(("uPointColor[" + index + "]").c_str(), p.color);
    }
    lights_ = lights;
}

bool MeshPass::BindTexture(const engine::Texture* texture) {
    glActiveTexture(GL_TEXTURE0);
    if (auto* picture = dynamic_cast<const engine::Texture2D*>(texture)) {
        glBindTexture(GL_TEXTURE_2D, TextureOnGpu(*picture, queue_).name());
        return true;
    }
    if (auto* target = dynamic_cast<const engine::RenderTexture*>(texture)) {
        glBindTexture(GL_TEXTURE_2D, TargetOnGpu(*target, queue_).colour());
        return true;
    }
    return false;
}

void MeshPass::ApplyMaterial(const engine::Material& m, bool textured) {
    const auto& at = entry_->at;
    if (textured)
        BindTexture(m.mainTexture.get());
    glUniform4f(at.color, m.color.r, m.color.g, m.color.b, m.color.a);
    // Blended surfaces drop only texels that are fully clear, so empty cells leave no trace.
    float cutoff = m.blend == engine::BlendMode::Cutout   ? m.alphaCutoff
                   : m.blend == engine::BlendMode::Opaque ? -1.0f
                                                          : 0.004f;
    glUniform1f(at.cutoff, cutoff);
    glUniform1f(at.wrap, m.wrapLighting);
    glm::vec2 scale = m.mainTextureScale(), offset = m.mainTextureOffset();
    glUniform4f(at.uvTransform, scale.x, scale.y, offset.x, offset.y);
    glUniform1f(at.wave, m.waveAmplitude);
    glUniform1f(at.fresnel, m.fresnel);
    // Sky objects far beyond the fog opt out of it, or fade at their own distance.
    glUniform1f(at.fog, scene_->lighting.fog && m.fog ? 1.0f : 0.0f);
    glm::vec2 fogRange = m.fogRange.y > 0.0f
                             ? m.fogRange
                             : glm::vec2(scene_->lighting.fogStart, scene_->lighting.fogEnd);
    glUniform2f(at.fogRange, fogRange.x, fogRange.y);
    if (m.twoSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    ApplyBlend(m.blend);
    current_ = &m;
}

void MeshPass::Draw(const engine::MeshDraw& draw, RenderStats& stats) {
    GlMesh& mesh = MeshOnGpu(*draw.mesh, queue_, quads_);
    // The stars by day: the driver would still shade and bin each of their triangles.
    if (!LeavesNoTrace(*draw.material))
        Submit(draw, mesh, stats);
}

void MeshPass::Submit(const engine::MeshDraw& draw, GlMesh& mesh, RenderStats& stats) {
    const engine::Material& material = *draw.material;
    const bool textured = Bindable(material.mainTexture.get());
    const int pointLights = std::popcount(draw.lights);
    MeshPrograms::Entry& entry =
        programs_.For(MeshProgramKey::For(material, textured, pointLights, mesh.packed));
    if (!entry.program->valid())
        return;
    Use(entry, stats);
    if (&material != current_)
        ApplyMaterial(material, textured);
    if (material.lit && pointLights > 0)
        SetPointLights(entry, draw.lights);
    if (mesh.packed) {
        // A power of two: scaling the matrix loses nothing the positions would not.
        const glm::mat4 model = glm::scale(draw.model, glm::vec3(mesh.positionScale));
        glUniformMatrix4fv(entry.at.model, 1, GL_FALSE, &model[0][0]);
        glUniform1f(entry.at.cellSize, mesh.cellSize);
    } else {
        glUniformMatrix4fv(entry.at.model, 1, GL_FALSE, &draw.model[0][0]);
    }
    glm::mat3 normal = glm::inverseTranspose(glm::mat3(draw.model));
    glUniformMatrix3fv(entry.at.normalMatrix, 1, GL_FALSE, &normal[0][0]);
    const GLsizei drawn = mesh.Draw(draw.ranges);
    ++stats.drawCalls;
    stats.triangles += drawn / 3;
}

void MeshPass::Prepare(const engine::Material& material, int pointLights, bool packed) {
    const int lights = std::clamp(pointLights, 0, static_cast<int>(engine::kMaxPointLights));
    engine::MeshDraw draw;
    draw.mesh = packed ? &packedSpeck_ : &speck_;
    draw.material = &material;
    draw.lights = static_cast<std::uint8_t>((1u << lights) - 1u);
    RenderStats unseen;
    Begin(unseen_, 0.0f);
    // Even a material that is clear for now: it is the variant that is wanted ready.
    Submit(draw, MeshOnGpu(*draw.mesh, queue_, quads_), unseen);
    End();
}

void MeshPass::End() {
    entry_ = nullptr;
    current_ = nullptr;
    ApplyBlend(engine::BlendMode::Opaque);
}

} // namespace platform::gl
