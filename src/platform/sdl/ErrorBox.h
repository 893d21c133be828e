#pragma once

#include <string>

namespace platform {

// A message that must reach a player who started the game without a terminal, before any window
// of the game exists: a system dialog that waits for OK. False when there is no display to show
// it on (the caller has logged the message already).
bool ShowErrorBox(const std::string& title, const std::string& text);

} // namespace platform
