#pragma once

namespace engine {
class Camera;
class GameObject;
class Scene;
} // namespace engine
class InventoryController;
class VideoWatchReward;

// The reward screen in the game's look, on a canvas above the menu and the settings and below
// the message box: the congratulations title, the row of unlocked blocks with their count, the
// one-more-video button, the "tap to continue" text and the continue button. A tap anywhere on
// it ("RewardScreen") skips the reveal or, at its end, closes it. Built hidden.
namespace RewardScreen {

constexpr int sortingOrder = 60;

VideoWatchReward& Build(engine::Scene& scene, InventoryController& controller,
                        engine::Camera* iconCamera);

} // namespace RewardScreen
