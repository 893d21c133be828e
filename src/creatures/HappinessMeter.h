#pragma once

namespace engine {
class GameObject;
class Scene;
} // namespace engine
class AIHappiness;

// The two happiness meters: a heart, a bar filling from the left, and the face at its right
// end. The floating one is a small panel in the world; the chat screen's one is a widget that
// the screen places itself.
namespace HappinessMeter {

// Canvas units of the meter; the floating one shows them at worldScale world units each (about
// as wide as a dragon's body).
inline constexpr float width = 300.0f;
inline constexpr float height = 72.0f;
inline constexpr float worldScale = 0.005f;

// A world canvas named "Happiness Meter", hidden until the game manager gives it a target.
AIHappiness& BuildFloating(engine::Scene& scene);
// A widget named "Chat Meter" under `parent`, width x height, centred on the parent.
AIHappiness& BuildOnScreen(engine::GameObject& parent);

} // namespace HappinessMeter
