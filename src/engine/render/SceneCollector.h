#pragma once

#include "engine/render/FrameScene.h"
#include "engine/render/PostEffectSettings.h"

namespace engine {

class Camera;

// Turns the live drawable components into one camera's FrameScene: layer mask, far clipping
// distance and frustum culling, the sun and the nearest point lights, fog, and the draw order.
// GL-free, so the choices it makes can be tested without a window.
class SceneCollector {
public:
    static void Collect(const Camera& camera, float aspect, FrameScene& out);
    static LightingData Lighting(const CameraView& view);
    static PostEffectSettings Effects(const Camera& camera, float time);
};

} // namespace engine
