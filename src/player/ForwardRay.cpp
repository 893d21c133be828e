/*
 * Finds what the centre of the screen points at. CentreRay turns the camera's pose and field of
 * view into a world ray, and RaycastForwardWithoutSelf casts it, drops the hits on the player's
 * own body and keeps the nearest of the rest.
 */
#include "player/ForwardRay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <vector>

namespace ForwardRay {

Ray CentreRay(const engine::Camera& camera) {
    // At least 1, so a screen with no size yet cannot cause a division by zero.
    const int width = std::max(engine::Screen::width, 1);
    const int height = std::max(engine::Screen::height, 1);
    const float px = static_cast<float>(width / 2);
    const float py = static_cast<float>(height / 2);
    // The point in normalised device coordinates, then on the image plane one unit ahead.
    const float ndcX = 2.0f * px / static_cast<float>(width) - 1.0f;
    // At height 800, py is 400 and this gives 0; at height 5, py is 2 and it gives -0.2.
    const float ndcY = 2.0f * py / static_cast<float>(height) - 1.0f;
    const float halfHeight = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const engine::Transform& eye = camera.transform();
    const glm::vec3 direction =
        eye.forward() + eye.right() * (ndcX * halfHeight * aspect) + eye.up() * (ndcY * halfHeight);
    return {eye.position(), glm::normalize(direction)};
}

bool RaycastForwardWithoutSelf(const engine::Camera& camera, const engine::Transform* self,
                               bool selfGrounded, float maxDistance, engine::LayerMask mask,
                               engine::RayHit& hit, bool placing) {
    const Ray ray = CentreRay(camera);
    std::vector<engine::RayHit> hits =
        engine::Physics::RaycastAll(ray.origin, ray.direction, maxDistance, mask);
    const std::size_t count = hits.size();
    std::erase_if(hits, [self](const engine::RayHit& h) { return self && h.transform() == self; });
    // The count shrinks only if a hit on the body was removed, so no separate flag is needed in
    // the filter.
    const bool passedSelf = hits.size() != count;
    // Sorted here so that front() is the nearest whatever order the hits arrive in.
    std::stable_sort(
        hits.begin(), hits.end(),
        [](const engine::RayHit& a, const engine::RayHit& b) { return a.distance < b.distance; });
    if (hits.empty()) {
        hit = engine::RayHit{};
        return false;
    }
    hit = hits.front();
    if (passedSelf && placing)
        return !selfGrounded;
    return true;
}

} // namespace ForwardRay
