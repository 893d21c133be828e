#pragma once

#include <memory>

namespace engine {
class AnimatorController;
}

// The dragon's animator controller, shared by every dragon: the parameters the dragon behaviour
// and the hatching screen drive, and the clips of the box-built rig.
//
// Bools "Stand", "Swim", "Grounded", "Fly", "Jump", "Fall", "Shift"; floats "Vertical" (the
// walking speed: the walk and swim cycles play at their own pace at 8 and 5.6) and "DragoFloat";
// the int "DragoInt", where -1, -2 and -3 play the hatchling's three animations; the trigger
// "Death". States by priority: Death (it stays), the hatchling's three, Fly, Swim, Jump, Fall,
// Idle while standing, Walk while "Vertical" is above 0.1, and Idle.
namespace DragonAnimations {

std::shared_ptr<const engine::AnimatorController> Controller();

} // namespace DragonAnimations
