#pragma once

#include "engine/input/Key.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A scripted run: timed input events applied by frame number (the engine's frame count; the
// first frame is 1). One event a line, "#" starts a comment:
//
//   FRAME axis NAME VALUE      hold a named axis at VALUE until changed (0 lets go)
//   FRAME down NAME            hold a named button ...
//   FRAME up NAME              ... and let it go
//   FRAME key KEY down|up      a raw key by its name (W, Space, Escape, Up, F1, Alpha1, ...)
//   FRAME press OBJECT         press the button or toggle named OBJECT in the active scene
//   FRAME type OBJECT "TEXT"   type TEXT into the text field named OBJECT and submit it
//   FRAME screenshot FILE.png  write the frame drawn at FRAME (windowed runs)
//   FRAME quit                 quit as the application would, saving
struct InputScriptEvent {
    enum class Kind { Axis, ButtonDown, ButtonUp, KeyDown, KeyUp, Press, Type, Screenshot, Quit };

    std::int64_t frame = 0;
    Kind kind = Kind::Quit;
    std::string name; // axis, button, object or file
    float value = 0.0f;
    engine::Key key = engine::Key::Count;
    std::string text; // typed into a field
};

struct InputScript {
    // Sorted by frame; events of one frame keep their order in the text.
    std::vector<InputScriptEvent> events;

    // Nothing on a mistake, with the line and what is wrong in error.
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
    // Whether any event presses an interface object (a script that does not leaves the menu
    // to the headless run's own press of Play).
    bool PressesAnything() const;
};

std::optional<engine::Key> KeyFromName(std::string_view name);
