#pragma once

// The guards that keep movement and look from reacting while the player is doing something else.
namespace InputFocus {

// A text-entry field has the keyboard (the creature chat): keys type instead of moving.
bool TextEntryFocused();
// The window has the focus, no text is being typed and the controls are not switched off.
bool MovementAllowed(bool controlsEnabled);

} // namespace InputFocus
