/*
 * Builds the camera matrices and puts a frame's draw lists in order. Clear empties the lists but
 * keeps their storage for refilling. SortFrameScene reads the materials of the opaque, cut-out and
 * foreground draws, so none of those may be null. Entries of the blended list refer by index to
 * the mesh, particle and text lists, which the sort therefore leaves untouched.
 */
#include "engine/render/FrameScene.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 CameraView::View() const {
    // The world is shifted by -position first, then turned by the inverse rotation. The conjugate
    // equals that inverse only for a unit quaternion.
    glm::mat4 inverseRotation = glm::mat4_cast(glm::conjugate(rotation));
    return glm::translate(inverseRotation, -position);
}

// With depthFar left at 0 the far plane is farClip; a depthFar of 4000 over a farClip of 1000
// gives 4000.
glm::mat4 CameraView::Projection() const {
    // Left-handed with clip z in -w..w: world +z goes into the screen as GL expects.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip,
                                 std::max(farClip, depthFar));
}

// The view, the background and the lighting values other than the point lights stay as they were.
void FrameScene::Clear() {
    opaque.clear();
    cutout.clear();
    blendedMeshes.clear();
    particles.clear();
    texts.clear();
    blended.clear();
    foreground.clear();
    lighting.points.clear();
}

void SortFrameScene(FrameScene& scene) {
    auto byMaterial = [](const MeshDraw& a, const MeshDraw& b) {
        int qa = a.material->renderQueue(), qb = b.material->renderQueue();
        if (qa != qb)
            return qa < qb;
        return a.material < b.material;
    };
    std::stable_sort(scene.opaque.begin(), scene.opaque.end(),
                     [](const MeshDraw& a, const MeshDraw& b) {
                         int qa = a.material->renderQueue(), qb = b.material->renderQueue();
                         if (qa != qb)
                             return qa < qb;
                         if (a.material->sky != b.material->sky)
                             return b.material->sky;
                         // The order of addresses carries no meaning; comparing them just brings
                         // draws of one material together.
                         if (a.material != b.material)
                             return a.material < b.material;
                         return a.distance < b.distance;
                     });
    std::stable_sort(scene.cutout.begin(), scene.cutout.end(), byMaterial);
    std::stable_sort(scene.blended.begin(), scene.blended.end(),
                     [](const BlendedDraw& a, const BlendedDraw& b) {
                         if (a.queue != b.queue)
                             return a.queue < b.queue;
                         return a.distance > b.distance;
                     });
    std::stable_sort(scene.foreground.begin(), scene.foreground.end(),
                     [](const MeshDraw& a, const MeshDraw& b) {
                         bool ba = a.material->isTransparentQueue();
                         bool bb = b.material->isTransparentQueue();
                         if (ba != bb)
                             return bb;
                         // Two draws that are not transparent compare equal here, so they keep
                         // submission order.
                         return ba && a.distance > b.distance;
                     });
}

} // namespace engine
