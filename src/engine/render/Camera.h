#pragma once

#include "engine/core/Component.h"
#include "engine/render/FrameScene.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

class RenderTexture;
class Scene;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// Looks along its object's forward (+z). Enabled cameras draw every frame, lowest depth first;
// a camera with a target texture draws into it instead of the screen.
class Camera : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    int cullingMask = ~0; // bit n set: objects on layer n are drawn
    // Layers drawn last, over a cleared depth buffer, so nothing in the world can cut into them
    // (the first-person hand and what it holds). They must also be in the culling mask.
    int foregroundMask = 0;
    float depth = 0.0f;
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f}; // viewport x, y, width, height as screen fractions

    const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { target_ = std::move(texture); }

    // Draws this camera once, now, whether or not it is enabled (icons, snapshots). Without a
    // renderer (headless) only the target's bookkeeping changes.
    void Render();

    // The view for an image of the given aspect (width / height).
    CameraView View(float aspect) const;

    // The enabled camera tagged "MainCamera", else the first enabled screen camera, else null.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<RenderTexture> target_;
};

// A switched-off camera at `eye` looking at `target` (near plane 0.1), drawn only when asked to
// (menu icons, snapshots).
Camera& CreateSnapshotCamera(Scene& scene, std::string name, glm::vec3 eye, glm::vec3 target,
                             float fieldOfView, float farClip, glm::vec4 background);

} // namespace engine
