/*
 * Adds a point light to the object and tints it orange: full red, less green, least blue.
 */
#include "blocks/TorchLight.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"

engine::Light& AddTorchLight(engine::GameObject& object, float intensity, float range) {
    auto& light = object.AddComponent<engine::Light>(engine::LightType::Point, intensity, range);
    light.color = {1.0f, 0.72f, 0.42f};
    return light;
}
