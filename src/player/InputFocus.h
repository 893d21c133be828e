#pragma once

// The guards that keep movement and look from reacting while the player is doing something else.
namespace InputFocus {

// A text-entry field has the keyboard (the creature chat): keys type instead of moving.
bool TextEntryFocused();
// A screen (a message box, the settings, a menu) is up over the world: the world's own
// controls (moving, looking, jumping, digging, placing, the fly toggle) stand still.
bool ScreenOverWorld();
// The window has the focus, no text is being typed, no screen is up over the world and the
// controls are not switched off.
bool MovementAllowed(bool controlsEnabled);

} // namespace InputFocus
