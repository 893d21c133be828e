#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class GameObject;
namespace ui {
class Image;
}
} // namespace engine
class RuAIController;

// A happiness meter: a bar filled to the creature's happiness and one face of several, ordered
// by rising happiness. The floating meter hangs two units above the game manager's target,
// turned to the camera, and hides without one (the manager sets the target again every
// frame); the chat screen's meter keeps showing the creature it was last given.
class AIHappiness : public engine::Component {
public:
    static constexpr float heightAbove = 2.0f;

    engine::ui::Image* fillBar = nullptr;
    // Exactly one is shown.
    std::vector<engine::GameObject*> emojiFaces;
    engine::GameObject* happinessMeter = nullptr;
    bool goAboveCharacter = true;
    engine::Weak<RuAIController> aiController;

    void SetPony(RuAIController* creature);
    // Fills the bar and shows the face for `happiness`; a value outside 0..1 or not a number
    // (a damaged file, a tutorial's bar past full) is brought into range first.
    void SetHappiness(float happiness);
    void OnUpdate(float dt);

    // The face shown for a happiness among `faces` faces: trunc((h + 0.1) * (faces - 1)),
    // within the array.
    static int FaceIndex(float happiness, int faces);

private:
    void FloatAbove(const RuAIController& creature);
};
