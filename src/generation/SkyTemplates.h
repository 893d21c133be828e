#pragma once

#include "engine/core/Resources.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
} // namespace engine

// The sky's scene objects: soft white voxel clouds in a few shapes, grey rain clouds that rain,
// and the sky body that carries the sun, the moon opposite it and a field of stars.
namespace SkyTemplates {

std::vector<engine::Resources::Factory> Clouds();
std::vector<engine::Resources::Factory> RainClouds();

struct SkyBodyParts {
    engine::GameObject* body = nullptr;
    engine::MeshRenderer* stars = nullptr; // their own material: the sky look fades them in
};

// The sun sits on the body's +y side 150 units out, the moon on its -y side, the stars all round
// farther out; the day cycle keeps the body on the camera and turns it.
SkyBodyParts SkyBody(engine::GameObject* parent);

// One of each material the sky body's objects draw with, and with the clouds' as well.
std::vector<std::shared_ptr<engine::Material>> SkyBodyMaterials();
std::vector<std::shared_ptr<engine::Material>> Materials();

} // namespace SkyTemplates
