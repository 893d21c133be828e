#include "platform/gl/MeshPass.h"

#include "engine/render/RenderTexture.h"
#include "platform/gl/Shaders.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <string>

namespace platform::gl {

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
    : queue_(std::move(queue)), program_("mesh", shaders::kMeshVertex, shaders::kMeshFragment) {
    at_ = {program_.Location("uModel"),        program_.Location("uNormalMatrix"),
           program_.Location("uColor"),        program_.Location("uHasTexture"),
           program_.Location("uVertexColors"), program_.Location("uCutoff"),
           program_.Location("uLit"),          program_.Location("uWrap"),
           program_.Location("uUvTransform"),  program_.Location("uWave"),
           program_.Location("uFog"),          program_.Location("uFresnel"),
           program_.Location("uFogRange")};
}

void MeshPass::Begin(const engine::FrameScene& scene, float time) {
    program_.Use();
    const auto& view = scene.view;
    const auto& light = scene.lighting;
    program_.Set("uViewProjection", view.ViewProjection());
    program_.Set("uCameraPosition", view.position);
    program_.Set("uTime", time);
    program_.Set("uTexture", 0);
    program_.Set("uAmbient", light.ambient);
    program_.Set("uSunDirection", glm::normalize(light.sunDirection));
    program_.Set("uSunColor", light.sunColor);
    program_.Set("uPointCount", static_cast<int>(light.points.size()));
    for (std::size_t i = 0; i < light.points.size(); ++i) {
        std::string index = std::to_string(i);
        const auto& p = light.points[i];
        program_.Set(("uPointPositionRange[" + index + "]").c_str(),
                     glm::vec4(p.position, p.range));
        program_.Set(("uPointColor[" + index + "]").c_str(), p.color);
    }
    sceneFog_ = light.fog;
    program_.Set("uFog", light.fog ? 1 : 0);
    program_.Set("uFogColor", light.fogColor);
    sceneFogRange_ = glm::vec2(light.fogStart, light.fogEnd);
    program_.Set("uFogRange", sceneFogRange_);
    current_ = nullptr;
    glEnable(GL_CULL_FACE);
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

void MeshPass::ApplyMaterial(const engine::Material& m) {
    bool textured = BindTexture(m.mainTexture.get());
    glUniform1i(at_.hasTexture, textured ? 1 : 0);
    glUniform4f(at_.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform1i(at_.vertexColors, m.useVertexColors ? 1 : 0);
    // Blended surfaces drop only texels that are fully clear, so empty cells leave no trace.
    float cutoff = m.blend == engine::BlendMode::Cutout   ? m.alphaCutoff
                   : m.blend == engine::BlendMode::Opaque ? -1.0f
                                                          : 0.004f;
    glUniform1f(at_.cutoff, cutoff);
    glUniform1i(at_.lit, m.lit ? 1 : 0);
    glUniform1f(at_.wrap, m.wrapLighting);
    glm::vec2 scale = m.mainTextureScale(), offset = m.mainTextureOffset();
    glUniform4f(at_.uvTransform, scale.x, scale.y, offset.x, offset.y);
    glUniform1f(at_.wave, m.waveAmplitude);
    glUniform1f(at_.fresnel, m.fresnel);
    // Sky objects far beyond the fog opt out of it, or fade at their own distance.
    glUniform1i(at_.fog, sceneFog_ && m.fog ? 1 : 0);
    glm::vec2 fogRange = m.fogRange.y > 0.0f ? m.fogRange : sceneFogRange_;
    glUniform2f(at_.fogRange, fogRange.x, fogRange.y);
    if (m.twoSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    ApplyBlend(m.blend);
    current_ = &m;
}

void MeshPass::Draw(const engine::MeshDraw& draw, RenderStats& stats) {
    if (draw.material != current_)
        ApplyMaterial(*draw.material);
    GlMesh& mesh = MeshOnGpu(*draw.mesh, queue_);
    glUniformMatrix4fv(at_.model, 1, GL_FALSE, &draw.model[0][0]);
    glm::mat3 normal = glm::inverseTranspose(glm::mat3(draw.model));
    glUniformMatrix3fv(at_.normalMatrix, 1, GL_FALSE, &normal[0][0]);
    mesh.Draw();
    ++stats.drawCalls;
    stats.triangles += mesh.indexCount / 3;
}

void MeshPass::End() {
    current_ = nullptr;
    ApplyBlend(engine::BlendMode::Opaque);
}

} // namespace platform::gl
