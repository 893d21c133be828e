#pragma once

#include "engine/core/Component.h"
#include "engine/core/Resources.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// Keeps a field of drifting clouds around the player. A cloud that ends up more than 150 units
// away horizontally is replaced by a new one ahead of the player, at most one per frame; now
// and then a storm makes the next ten replacements rain clouds.
class CloudController : public engine::Component {
public:
    static constexpr float recycleDistance = 150.0f;

    std::vector<engine::Resources::Factory> CloudPrefabs;
    std::vector<engine::Resources::Factory> RainCloudPrefabs;
    engine::Transform* playerTran = nullptr;
    std::vector<engine::GameObject*> Clouds; // in creation order
    int minClouds = 20;
    float rainChance = 5.0f; // percent threshold; draws 0 ... 5 of 0 ... 99 start a storm
    int rainCloudsInStorm = 10;
    int rainCloudCount = 10; // equal to rainCloudsInStorm: no storm

    void Start() override;
    void Update() override;

private:
    engine::GameObject* Spawn(const std::vector<engine::Resources::Factory>& prefabs,
                              const glm::vec3& position);
    void Replace(std::size_t index);
};
