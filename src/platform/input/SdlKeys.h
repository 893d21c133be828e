#pragma once

#include "engine/input/GamepadInput.h"
#include "engine/input/Key.h"

#include <optional>

namespace platform {

// The engine's key for an SDL scancode (layout-independent: W is where W is on a US keyboard).
std::optional<engine::Key> KeyFromScancode(int scancode);
std::optional<engine::GamepadAxis> GamepadAxisFromSdl(int axis);
std::optional<engine::GamepadButton> GamepadButtonFromSdl(int button);

} // namespace platform
