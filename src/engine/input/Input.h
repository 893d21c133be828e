#pragma once

#include "engine/input/Key.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// What one device reports at a poll: axis values, held buttons and held keys by name.
struct InputFrame {
    std::unordered_map<std::string, float> axes;
    std::unordered_map<std::string, bool> buttons;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keys{};

    void AddAxis(std::string_view name, float value) { axes[std::string(name)] += value; }
    void HoldButton(std::string_view name) { buttons[std::string(name)] = true; }
    void HoldKey(Key key) { keys[static_cast<std::size_t>(key)] = true; }
};

// A source of input (touch layer, keyboard and mouse, gamepad, a script) polled once a frame.
class InputDevice {
public:
    virtual ~InputDevice() = default;
    virtual void Poll(InputFrame& frame) = 0;
};

// Named input, read by the game: axes, buttons with went-down / held / went-up, and raw keys.
// Devices are combined at each poll (axes add up and are clamped to -1..1, except the look
// deltas named in unboundedAxes; a button is held if any device holds it). Code can also hold a
// button itself (SetButton): a toggle switched that way reports its edge once at the next poll.
class Input {
public:
    static void AddDevice(InputDevice* device);
    static void RemoveDevice(InputDevice* device);
    // Called once per frame by the frame loop before any game code runs.
    static void Poll();
    static void Reset();
    // How many polls there have been; what went down is down for the one poll it arrived in.
    static std::uint64_t PollCount();

    static float GetAxis(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);

    // Held state kept by code (toggles switched by the game, tests, scripts) until changed.
    static void SetButton(std::string_view name, bool held);
    static bool CodeHeld(std::string_view name);
    static void SetAxis(std::string_view name, float value);
    static void SetKey(Key key, bool held);
    // Axes that are deltas (mouse or touch look) and are not clamped.
    static void MarkUnbounded(std::string_view axis);
    // A name whose configuration was removed reads as zero / never pressed from then on.
    static void RemoveName(std::string_view name);
    static void RestoreName(std::string_view name);
};

} // namespace engine
