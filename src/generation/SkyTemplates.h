#pragma once

#include "engine/core/Resources.h"

#include <vector>

namespace engine {
class GameObject;
}

// The sky's scene objects, built from boxes: white voxel clouds in a few shapes, darker rain
// clouds that rain, and the sky body that carries the sun and, opposite it, the moon.
namespace SkyTemplates {

std::vector<engine::Resources::Factory> Clouds();
std::vector<engine::Resources::Factory> RainClouds();

// The sun sits on the body's +y side 150 units out, the moon on its -y side; the day cycle keeps
// the body on the camera and turns it.
engine::GameObject* SkyBody(engine::GameObject* parent);

} // namespace SkyTemplates
