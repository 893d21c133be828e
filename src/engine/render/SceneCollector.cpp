/*
 * Builds a camera's FrameScene by walking the registries of live components. Collect takes the
 * view, then the lighting, and only then gathers meshes, particles and texts, because a mesh
 * stores which entries of the light list reach it. Opaque, cutout and foreground meshes go into
 * lists of their own. Transparent meshes, particles and texts go into lists by kind, each with a
 * BlendedDraw entry that points at it by index, and sorting comes last. Effects stands apart: it
 * reads only the camera's effect components and the time passed in.
 */
#include "engine/render/SceneCollector.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"

#include <algorithm>

namespace engine {
namespace {

// A layer outside 0 to 31 is on no mask, and the range test must come before the shift, which is
// undefined for such values.
bool OnMask(const Component& component, int mask) {
    int layer = component.gameObject().layer();
    return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

// Distance from a point to the nearest point of a box (0 inside).
float DistanceToBox(glm::vec3 point, const Bounds& box) {
    glm::vec3 nearest = glm::clamp(point, box.min, box.max);
    return glm::length(point - nearest);
}

// Takes the larger of the distances to the two faces on each axis. From x = 0, a box from -1 to 3
// counts as 3 on that axis.
float FarthestCorner(glm::vec3 point, const Bounds& box) {
    glm::vec3 far = glm::max(glm::abs(box.min - point), glm::abs(box.max - point));
    return glm::length(far);
}

// Bit i stands for lights[i], so the list must keep its order while the mask is in use; eight bits
// can name lights 0 to 7. With lights 0 and 2 in reach the result is 5.
std::uint8_t LightsReaching(const Bounds& box, const std::vector<PointLightData>& lights) {
    std::uint8_t reaching = 0;
    for (std::size_t i = 0; i < lights.size(); ++i)
        if (DistanceToBox(lights[i].position, box) < lights[i].range)
            reaching = static_cast<std::uint8_t>(reaching | (1u << i));
    return reaching;
}

// Which facing ranges of the mesh turn a front face to the eye. Two-sided surfaces show both
// faces, so everything is drawn.
std::uint8_t RangesFacing(const Mesh& mesh, const Material& material, const glm::mat4& model,
                          glm::vec3 eye) {
    const std::vector<FacingRange>& ranges = mesh.facingRanges();
    if (ranges.empty() || material.twoSided)
        return 0xFF;
    // The eye is moved into mesh space so the ranges can be tested as the mesh stores them. This
    // needs a model matrix that can be inverted.
    const glm::vec3 local(glm::inverse(model) * glm::vec4(eye, 1.0f));
    std::uint8_t facing = 0;
    for (std::size_t i = 0; i < ranges.size(); ++i)
        if (ranges[i].SeenFrom(local))
            facing = static_cast<std::uint8_t>(facing | (1u << i));
    return facing;
}

void CollectMeshes(const Camera& camera, const CameraView& view, const Frustum& frustum,
                   FrameScene& out) {
    const std::vector<PointLightData>& lights = out.lighting.points;
    for (MeshRenderer* renderer : RenderRegistry<MeshRenderer>::All()) {
        if (!OnMask(*renderer, camera.cullingMask) || !renderer->sharedMaterial())
            continue;
        MeshFilter* filter = renderer->filter();
        if (filter == nullptr || !filter->sharedMesh() || filter->sharedMesh()->vertexCount() == 0)
            continue;
        const Mesh& mesh = *filter->sharedMesh();
        glm::mat4 model = renderer->transform().localToWorldMatrix();
        Bounds world = mesh.bounds().Transformed(model);
        const bool sky = renderer->sharedMaterial()->sky;
        // The sky is spared the distance test but must still meet the frustum. For the rest the
        // nearest point of the box counts, so a large mesh stays in while part of it is within
        // farClip.
        if ((!sky && DistanceToBox(view.position, world) > view.farClip) ||
            !frustum.Intersects(world))
            continue;
        const std::uint8_t ranges =
            RangesFacing(mesh, *renderer->sharedMaterial(), model, view.position);
        if (ranges == 0)
            continue;
        // depthFar grows to take in the whole sky box. In Collect, view refers to this same
        // out.view, but the tests here read only its position and farClip, so culling does not
        // shift midway.
        if (sky)
            out.view.depthFar = std::max(out.view.depthFar, FarthestCorner(view.position, world));
        // Mesh and material are held as plain pointers, so both must outlive the use of the scene.
        MeshDraw draw{&mesh,
                      renderer->sharedMaterial().get(),
                      model,
                      glm::length(world.center() - view.position),
                      LightsReaching(world, lights),
                      ranges};
        const Material& material = *draw.material;
        // Foreground is tested first, so a transparent mesh on that mask goes here and gets no
        // blended entry.
        if (OnMask(*renderer, camera.foregroundMask)) {
            out.foreground.push_back(draw);
        } else if (material.isTransparentQueue()) {
            // The index is the list's size before the push below, so this entry must be added
            // first.
            out.blended.push_back({BlendedDraw::Kind::Mesh, out.blendedMeshes.size(), draw.distance,
                                   material.renderQueue()});
            out.blendedMeshes.push_back(draw);
        } else if (material.renderQueue() >= RenderQueue::AlphaTest) {
            out.cutout.push_back(draw);
        } else {
            out.opaque.push_back(draw);
        }
    }
}

void CollectParticles(const Camera& camera, const CameraView& view, FrameScene& out) {
    for (ParticleSystem* system : RenderRegistry<ParticleSystem>::All()) {
        if (!OnMask(*system, camera.cullingMask) || system->particleCount() == 0)
            continue;
        glm::vec3 position = system->transform().position();
        float distance = glm::length(position - view.position);
        // Distance is measured to the system's origin, not to its billboards, so 20 units of slack
        // are allowed: with farClip 100, a system at 115 is kept.
        if (distance > view.farClip + 20.0f)
            continue;
        ParticleDraw draw;
        draw.sprite = system->simulation().settings().sprite;
        draw.blend = system->simulation().settings().blend;
        system->simulation().GatherBillboards(system->transform().localToWorldMatrix(),
                                              draw.billboards);
        out.blended.push_back({BlendedDraw::Kind::Particles, out.particles.size(), distance,
                               RenderQueue::Transparent});
        out.particles.push_back(std::move(draw));
    }
}

// Judges a text by the distance to its origin alone. The frustum is not consulted, so texts behind
// the camera are collected too.
void CollectTexts(const Camera& camera, const CameraView& view, FrameScene& out) {
    for (TextMesh* text : RenderRegistry<TextMesh>::All()) {
        if (!OnMask(*text, camera.cullingMask) || text->text.empty() || text->color.a <= 0.0f)
            continue;
        glm::vec3 position = text->transform().position();
        float distance = glm::length(position - view.position);
        if (distance > view.farClip)
            continue;
        TextDraw draw{text->text,     text->transform().localToWorldMatrix(),
                      text->color,    text->characterSize,
                      text->fontSize, text->anchor,
                      text->alignment};
        out.blended.push_back(
            {BlendedDraw::Kind::Text, out.texts.size(), distance, RenderQueue::Transparent});
        out.texts.push_back(std::move(draw));
    }
}

} // namespace

LightingData SceneCollector::Lighting(const CameraView& view) {
    LightingData lighting;
    lighting.ambient = glm::vec3(RenderSettings::ambientLight) * RenderSettings::ambientIntensity;
    std::vector<std::pair<float, PointLightData>> points;
    bool haveSun = false;
    for (Light* light : RenderRegistry<Light>::All()) {
        if (light->type == LightType::Directional) {
            // The first directional light in registry order is the sun; later ones are ignored.
            if (haveSun)
                continue;
            haveSun = true;
            lighting.sunDirection = light->transform().forward();
            lighting.sunColor = light->color * light->intensity;
            continue;
        }
        glm::vec3 position = light->transform().position();
        float distance = glm::length(position - view.position);
        // A light beyond farClip still counts if its range reaches back inside: distance 120 with
        // range 30 gives 90, which passes a farClip of 100.
        if (distance - light->range > view.farClip)
            continue;
        points.push_back({distance, {position, light->range, light->color * light->intensity}});
    }
    // Nearest first, so the cap below drops the farthest. The stable sort keeps registry order
    // between equal distances.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < points.size() && i < kMaxPointLights; ++i)
        lighting.points.push_back(points[i].second);
    lighting.fog = RenderSettings::fog;
    lighting.fogColor = glm::vec3(RenderSettings::fogColor);
    // The world stops at the far clipping distance: the fog must be complete by then.
    lighting.fogEnd = std::min(RenderSettings::fogEndDistance, view.farClip);
    // The start is held to 90% of the end, which leaves the fog a band to grow in. With farClip
    // 100, settings of 150 to 200 become 90 to 100.
    lighting.fogStart = std::min(RenderSettings::fogStartDistance, lighting.fogEnd * 0.9f);
    return lighting;
}

void SceneCollector::Collect(const Camera& camera, float aspect, FrameScene& out) {
    out.Clear();
    out.view = camera.View(aspect);
    out.lighting = Lighting(out.view);
    out.background = camera.backgroundColor;
    // A fogEnd of 0 or less leaves the normal fog in place. Only fog and background are replaced;
    // sun, ambient and point lights stay as Lighting set them.
    if (auto* water = camera.gameObject().GetComponent<UnderwaterEffect>();
        water && water->isActiveAndEnabled() && water->fogEnd > 0.0f) {
        // Under water the light is the water's: murky by day, near black by night.
        const float daylight = glm::clamp(RenderSettings::ambientIntensity, 0.0f, 1.0f);
        out.lighting.fog = true;
        out.lighting.fogColor = glm::vec3(water->fogColor) * daylight;
        out.lighting.fogEnd = std::min(water->fogEnd, out.view.farClip);
        out.lighting.fogStart = std::min(water->fogStart, out.lighting.fogEnd * 0.9f);
        out.background = glm::vec4(out.lighting.fogColor, 1.0f);
    }
    // The sides of the view bound everything; its far end only the world, which the distance
    // test below handles, so the sky beyond it stays in.
    CameraView unbounded = out.view;
    unbounded.depthFar = 1.0e5f;
    Frustum frustum(unbounded.ViewProjection());
    CollectMeshes(camera, out.view, frustum, out);
    CollectParticles(camera, out.view, out);
    CollectTexts(camera, out.view, out);
    SortFrameScene(out);
}

PostEffectSettings SceneCollector::Effects(const Camera& camera, float time) {
    PostEffectSettings effects;
    effects.time = time;
    const GameObject& object = camera.gameObject();
    if (auto* tint = object.GetComponent<ColorTintEffect>(); tint && tint->isActiveAndEnabled()) {
        effects.tint = true;
        effects.tintColor = tint->color;
        effects.tintStrength = tint->strength;
    }
    // Unlike in Collect, fogEnd plays no part here, so this effect can be on without the water's
    // fog.
    if (auto* water = object.GetComponent<UnderwaterEffect>();
        water && water->isActiveAndEnabled()) {
        effects.underwater = true;
        effects.underwaterAmount = water->amount;
        effects.underwaterFrequency = water->frequency;
    }
    if (auto* drops = object.GetComponent<WaterDropsEffect>();
        drops && drops->isActiveAndEnabled()) {
        effects.waterDrops = true;
        effects.waterDropVisibility = drops->Visibility();
    }
    return effects;
}

} // namespace engine
