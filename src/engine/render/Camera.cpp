/*
 * Keeps enabled cameras in the RenderRegistry, picks the main one from it, and packs a camera's
 * settings into the CameraView that drawing uses. OnEnable and OnDisable keep the registry in
 * step. CreateSnapshotCamera sets up a disabled camera, which is then drawn through Render().
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {

// The registry holds raw pointers, so a dying camera must leave it or main() would follow a
// dangling one.
Camera::~Camera() {
    RenderRegistry<Camera>::Remove(this);
}

void Camera::Render() {
    if (Renderer* renderer = Renderer::Active()) {
        renderer->RenderCamera(*this);
        return;
    }
    if (target_)
        target_->NoteRendered();
}

CameraView Camera::View(float aspect) const {
    CameraView view;
    view.position = transform().position();
    view.rotation = transform().rotation();
    view.fieldOfView = fieldOfView;
    view.nearClip = nearClipPlane;
    // Keeps the depth range above zero, since the projection divides by it: near 0.3 with far 0.2
    // gives 0.31.
    view.farClip = farClipPlane > nearClipPlane ? farClipPlane : nearClipPlane + 0.01f;
    view.aspect = aspect > 0.0f ? aspect : 1.0f;
    return view;
}

Camera* Camera::main() {
    Camera* first = nullptr;
    // A tagged camera wins wherever it sits in the registry; the untagged candidate is only
    // remembered.
    for (Camera* camera : RenderRegistry<Camera>::All()) {
        if (camera->gameObject().CompareTag("MainCamera"))
            return camera;
        if (first == nullptr && !camera->targetTexture())
            first = camera;
    }
    return first;
}

void Camera::OnEnable() {
    RenderRegistry<Camera>::Add(this);
}

void Camera::OnDisable() {
    RenderRegistry<Camera>::Remove(this);
}

Camera& CreateSnapshotCamera(Scene& scene, std::string name, glm::vec3 eye, glm::vec3 target,
                             float fieldOfView, float farClip, glm::vec4 background) {
    GameObject* object = GameObject::Create(std::move(name), scene);
    // Position first, because the look direction starts at the eye.
    object->transform().SetPosition(eye);
    object->transform().LookAt(target);
    auto& camera = object->AddComponent<Camera>();
    camera.fieldOfView = fieldOfView;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = farClip;
    camera.backgroundColor = background;
    camera.SetEnabled(false);
    return camera;
}

} // namespace engine
