#include "player/InputFocus.h"

#include "engine/ui/EventSystem.h"
#include "game/DetectFocus.h"

namespace InputFocus {

bool TextEntryFocused() {
    return engine::ui::EventSystem::IsTextEntryFocused();
}

bool MovementAllowed(bool controlsEnabled) {
    return DetectFocus::focused && !TextEntryFocused() && controlsEnabled;
}

} // namespace InputFocus
