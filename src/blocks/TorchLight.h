#pragma once

namespace engine {
class GameObject;
class Light;
} // namespace engine

// The warm point light of torches and wall torches.
engine::Light& AddTorchLight(engine::GameObject& object, float intensity, float range);
