/*
 * Fills a field of clouds around the player at the start, then drifts them every frame and swaps
 * one that has fallen too far away for a new one. Clouds holds plain pointers, so a destroyed
 * cloud is taken off the list in the same step. The count in rainCloudCount carries a storm from
 * one replacement to the next.
 */
#include "generation/CloudController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <glm/geometric.hpp>

void CloudController::Start() {
    if (!playerTran) {
        engine::log::Warning("sky", "the cloud field has no player to follow; no clouds");
        return;
    }
    const glm::vec3 player = playerTran->position();
    for (int i = 0; i < minClouds; ++i) {
        int a = engine::Random::Range(-140, 140);
        int b = engine::Random::Range(30, 60);
        int c = engine::Random::Range(-140, 140);
        // Only x and z are relative to the player; the height is absolute.
        glm::vec3 at{player.x + static_cast<float>(a), static_cast<float>(b),
                     player.z + static_cast<float>(c)};
        if (engine::GameObject* cloud = Spawn(CloudPrefabs, at))
            Clouds.push_back(cloud);
    }
}

void CloudController::Update() {
    if (!playerTran)
        return;
    const float dt = engine::Time::deltaTime();
    const glm::vec3 player = playerTran->position();
    for (std::size_t i = 0; i < Clouds.size(); ++i) {
        engine::Transform& cloud = Clouds[i]->transform();
        // Scaling by dt keeps the drift independent of the frame rate.
        cloud.Translate(cloud.TransformDirection({dt, 0.0f, 0.0f}));
        const glm::vec3 at = cloud.position();
        // The player's point takes the cloud's height, so only horizontal distance counts.
        if (glm::distance(glm::vec3(player.x, at.y, player.z), at) > recycleDistance) {
            Replace(i);
            // Replace has changed the list and destroyed this cloud, so the loop must not go on;
            // the clouds after it drift again next frame.
            return;
        }
    }
}

void CloudController::Replace(std::size_t index) {
    engine::Destroy(Clouds[index]);
    Clouds.erase(Clouds.begin() + static_cast<std::ptrdiff_t>(index));
    const glm::vec3 player = playerTran->position();
    int ahead = engine::Random::Range(80, 120);
    int aside = engine::Random::Range(-100, 100);
    int height = engine::Random::Range(30, 60);
    glm::vec3 at = playerTran->forward() * static_cast<float>(ahead) +
                   playerTran->right() * static_cast<float>(aside) +
                   glm::vec3(player.x, static_cast<float>(height), player.z);
    engine::GameObject* cloud = nullptr;
    if (rainCloudCount < rainCloudsInStorm) {
        ++rainCloudCount;
        cloud = Spawn(RainCloudPrefabs, at);
    } else {
        cloud = Spawn(CloudPrefabs, at);
        // Reset after an ordinary cloud was made, so rain begins with the next replacement: counts
        // 0 to 9 give ten rain clouds, and at 10 the storm is over.
        if (static_cast<float>(engine::Random::Range(0, 100)) <= rainChance)
            rainCloudCount = 0;
    }
    if (cloud)
        Clouds.push_back(cloud);
}

engine::GameObject* CloudController::Spawn(const std::vector<engine::Resources::Factory>& prefabs,
                                           const glm::vec3& position) {
    if (prefabs.empty()) {
        engine::log::Warning("sky", "a cloud list is empty; the cloud is left out");
        return nullptr;
    }
    // Range leaves out its upper bound for integers, so the index stays inside the list, which
    // must not be empty.
    const auto& prefab = prefabs[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(prefabs.size())))];
    engine::GameObject* cloud = prefab ? prefab(nullptr) : nullptr;
    if (cloud)
        cloud->transform().SetPosition(position);
    return cloud;
}
