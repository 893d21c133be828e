/*
 * Gathers the window's focus, text entry and modal screens, together with the caller's own switch,
 * into one answer on whether the player may move.
 */
#include "player/InputFocus.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/ModalScreen.h"
#include "game/DetectFocus.h"

namespace InputFocus {

bool TextEntryFocused() {
    return engine::ui::EventSystem::IsTextEntryFocused();
}

bool ScreenOverWorld() {
    return engine::ui::ModalScreen::AnyUp();
}

bool MovementAllowed(bool controlsEnabled) {
    return DetectFocus::focused && !TextEntryFocused() && !ScreenOverWorld() && controlsEnabled;
}

} // namespace InputFocus
