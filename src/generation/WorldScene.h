#pragma once

#include <glm/vec3.hpp>

namespace engine {
class Camera;
class GameObject;
class Scene;
} // namespace engine
class CloudController;
class DayNightCycle;
class Loading;
class LoadChunks;
class World;

// The world scene as far as the world, its streaming and its sky go: the World with its
// generator and templates, streaming on the viewpoint, the cloud field around it, the day cycle
// with the sun light and the sky body, fog at the view distance and the loading overlay. The
// caller brings the viewpoint (it moves, streaming and clouds follow it), the camera and the
// game manager that drives streaming and the day cycle.
namespace WorldScene {

// The draw distance of the high setting; the fog closes the land off just inside it.
inline constexpr float viewDistance = 90.0f;

// The sky body's starting turn: the sun 30 degrees up in the south-east, where the sun light
// comes from, so that the cycle's turn takes it straight down to set there while the moon rises
// to the same place.
inline constexpr glm::vec3 skyBodyStart{-60.0f, -30.0f, 0.0f};

struct Parts {
    World* world = nullptr;
    LoadChunks* loadChunks = nullptr;
    CloudController* clouds = nullptr;
    DayNightCycle* dayNightCycle = nullptr;
    Loading* loading = nullptr;
};

Parts Build(engine::Scene& scene, engine::GameObject& viewpoint, engine::Camera& camera);

} // namespace WorldScene
