/*
 * Registers the four scenes with their builders, and builds the start-up scene and the services
 * object that every builder adds first.
 */
#include "game/scenes/GameScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/DetectFocus.h"
#include "game/StartupLoading.h"
#include "publisher/PublisherReceiver.h"

namespace GameScenes {

void Register(engine::SceneManager& scenes) {
    // The last argument is the load time: only the menu and the world scene have one above zero.
    scenes.Register(startupName, startupIndex, BuildStartup, 0.0f);
    scenes.Register(menuName, menuIndex, BuildMenu, 0.2f);
    scenes.Register(loadingName, loadingIndex, BuildLoading, 0.0f);
    scenes.Register(gameName, gameIndex, BuildGame, gameLoadSeconds);
}

// Creates a new object on each call, so a scene calls it once.
void AddSceneServices(engine::Scene& scene) {
    engine::GameObject* services = engine::GameObject::Create("Publisher", scene);
    services->AddComponent<PublisherReceiver>();
    services->AddComponent<DetectFocus>();
}

void BuildStartup(engine::Scene& scene) {
    AddSceneServices(scene);
    engine::GameObject::Create("Startup", scene)->AddComponent<loading>();
}

} // namespace GameScenes
