#pragma once

#include "engine/core/TextAnchor.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/particles/ParticleSimulation.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace engine {

class RenderTexture;

// Where a camera looks from, in left-handed world coordinates (+z forward, +y up).
struct CameraView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float aspect = 16.0f / 9.0f;
    // Where the projection ends: the far clipping distance, or beyond it when the sky reaches
    // farther. Culling keeps to farClip.
    float depthFar = 0.0f;

    glm::mat4 View() const;
    glm::mat4 Projection() const;
    glm::mat4 ViewProjection() const { return Projection() * View(); }
    glm::vec3 Forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
    glm::vec3 Right() const { return rotation * glm::vec3(1.0f, 0.0f, 0.0f); }
    glm::vec3 Up() const { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }
};

struct PointLightData {
    glm::vec3 position{0.0f};
    float range = 10.0f;
    glm::vec3 color{1.0f}; // already multiplied by intensity
};

inline constexpr std::size_t kMaxPointLights = 8; // fits MeshDraw::lights

struct LightingData {
    glm::vec3 ambient{0.5f};                   // colour times intensity
    glm::vec3 sunDirection{0.0f, -1.0f, 0.0f}; // the way the light travels
    glm::vec3 sunColor{0.0f};                  // colour times intensity; zero without a sun
    std::vector<PointLightData> points;        // nearest first, at most kMaxPointLights
    bool fog = false;
    glm::vec3 fogColor{0.5f};
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
};

struct MeshDraw {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    float distance = 0.0f; // camera to the centre of the world bounds
    // Bit i: the frame's point light i reaches the draw's world bounds. Most of the world lies
    // beyond every light, and a draw no light reaches is shaded without the per-pixel lights.
    std::uint8_t lights = 0;
    // Bit i: the mesh's facing range i faces the camera and is drawn. Meshes without ranges
    // are drawn whole.
    std::uint8_t ranges = 0xFF;
};

struct ParticleDraw {
    ParticleSprite sprite = ParticleSprite::SoftDot;
    BlendMode blend = BlendMode::Additive;
    std::vector<ParticleBillboard> billboards;
};

enum class TextAlignment { Left, Center, Right };

struct TextDraw {
    std::string text;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    float characterSize = 1.0f; // world units per font pixel, times 0.1
    int fontSize = 32;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
};

// Everything blended, in one list so meshes, particles and text sort among each other.
struct BlendedDraw {
    enum class Kind { Mesh, Particles, Text } kind = Kind::Mesh;
    std::size_t index = 0; // into the matching list of the frame scene
    float distance = 0.0f;
    int queue = RenderQueue::Transparent;
};

// One camera's view of the scene, culled and sorted, ready for a backend to draw.
struct FrameScene {
    CameraView view;
    LightingData lighting;
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f}; // what the view is cleared to
    std::vector<MeshDraw> opaque; // queue below alpha test: by material, then nearest first
    std::vector<MeshDraw> cutout; // alpha-tested, after opaque
    std::vector<MeshDraw> blendedMeshes;
    std::vector<ParticleDraw> particles;
    std::vector<TextDraw> texts;
    std::vector<BlendedDraw> blended; // back to front
    // The camera's foreground layers: opaque and cut-out first, then blended farthest first;
    // drawn after everything else over a cleared depth buffer.
    std::vector<MeshDraw> foreground;

    void Clear();
};

// Draw order: opaque by queue, the sky after the world, then material (fewer state changes),
// then nearest first, so the depth test rejects hidden surfaces before they are shaded;
// cut-out by queue then material; everything blended by queue, then farthest first. Ties keep
// submission order.
void SortFrameScene(FrameScene& scene);

} // namespace engine
