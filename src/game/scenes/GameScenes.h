#pragma once

namespace engine {
class SceneManager;
class Scene;
} // namespace engine

// The game's four scenes at their build indices: the start-up scene, the menu, the "Loading"
// scene and the world scene "Game Scene".
namespace GameScenes {

inline constexpr const char* startupName = "Startup";
inline constexpr const char* menuName = "Menu";
inline constexpr const char* loadingName = "Loading";
inline constexpr const char* gameName = "Game Scene";
inline constexpr int startupIndex = 0;
inline constexpr int menuIndex = 1;
inline constexpr int loadingIndex = 2;
inline constexpr int gameIndex = 3;
// How long the world scene's background load takes to reach 0.9.
inline constexpr float gameLoadSeconds = 1.0f;

void Register(engine::SceneManager& scenes);

void BuildStartup(engine::Scene& scene);
void BuildMenu(engine::Scene& scene);
void BuildLoading(engine::Scene& scene);
void BuildGame(engine::Scene& scene);

// What every scene has: the publisher's receiver and the focus tracker.
void AddSceneServices(engine::Scene& scene);

} // namespace GameScenes
