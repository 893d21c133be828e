/*
 * Combines the input devices and the values held by code into one state per poll, which the
 * getters then read. Poll starts from a copy of the code-held frame, lets each device add to it,
 * and derives axes and press and release edges from the result. The setters write only to the
 * code-held frame, so the getters see a change after the next Poll, not before.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <unordered_set>

namespace engine {
namespace {

struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
};

struct InputState {
    std::vector<InputDevice*> devices;
    InputFrame code;
    std::unordered_map<std::string, float> axes;
    std::unordered_map<std::string, ButtonState> buttons;
    std::array<ButtonState, static_cast<std::size_t>(Key::Count)> keys{};
    std::unordered_set<std::string> unbounded;
    std::unordered_set<std::string> removed;
    // Never reset, so a poll is told apart from every earlier one, across tests too.
    std::uint64_t polls = 0;
};

// Built on first use, so a device constructed during static initialisation can already mark its
// axes.
InputState& State() {
    static InputState state;
    return state;
}

void Advance(ButtonState& state, bool held) {
    // Both edges compare against the previous held value, so held must be written last. Held for
    // two polls, a button reads down only in the first; up is set in the poll after release.
    state.down = held && !state.held;
    state.up = !held && state.held;
    state.held = held;
}

template <typename Map>
auto* Lookup(Map& map, std::string_view name) {
    // The map is keyed by std::string, hence the copy. An unknown name gives nullptr and is not
    // inserted.
    auto found = map.find(std::string(name));
    return found == map.end() ? nullptr : &found->second;
}

} // namespace

void Input::AddDevice(InputDevice* device) {
    auto& devices = State().devices;
    if (std::find(devices.begin(), devices.end(), device) == devices.end())
        devices.push_back(device);
}

void Input::RemoveDevice(InputDevice* device) {
    auto& devices = State().devices;
    devices.erase(std::remove(devices.begin(), devices.end(), device), devices.end());
}

void Input::Poll() {
    InputState& state = State();
    ++state.polls;
    // A copy, so what devices add does not pile up in the code-held values from poll to poll.
    InputFrame frame = state.code;
    // Walks the live list, so a device must not add or remove devices from its own Poll.
    for (InputDevice* device : state.devices)
        device->Poll(frame);

    // An axis that neither code nor a device reports this time reads as 0 again.
    state.axes.clear();
    // Clamping comes after the sum: 0.5 from code and 0.8 from a stick give 1, while an unbounded
    // axis keeps 1.3.
    for (auto& [name, value] : frame.axes)
        state.axes[name] = state.unbounded.contains(name) ? value : std::clamp(value, -1.0f, 1.0f);

    // Goes through the names already known, so that a button missing from this frame still gets
    // its release edge.
    for (auto& [name, button] : state.buttons) {
        auto held = frame.buttons.find(name);
        Advance(button, held != frame.buttons.end() && held->second);
    }
    // Adds names seen for the first time. Those handled above are skipped, since a second Advance
    // in the same poll would wipe out their down edge.
    for (auto& [name, held] : frame.buttons)
        if (!state.buttons.contains(name))
            Advance(state.buttons[name], held);

    for (std::size_t i = 0; i < state.keys.size(); ++i)
        Advance(state.keys[i], frame.keys[i]);
}

std::uint64_t Input::PollCount() {
    return State().polls;
}

// Also drops the devices and the unbounded marks, so a device kept beyond this has to be added and
// its axes marked again.
void Input::Reset() {
    InputState& state = State();
    state.devices.clear();
    state.code = InputFrame{};
    state.axes.clear();
    state.buttons.clear();
    state.keys = {};
    state.unbounded.clear();
    state.removed.clear();
}

float Input::GetAxis(std::string_view name) {
    // Removal hides a name only when it is read. Poll goes on tracking it, so RestoreName brings
    // back the current state at once.
    if (State().removed.contains(std::string(name)))
        return 0.0f;
    const float* value = Lookup(State().axes, name);
    return value ? *value : 0.0f;
}

bool Input::GetButton(std::string_view name) {
    if (State().removed.contains(std::string(name)))
        return false;
    const ButtonState* button = Lookup(State().buttons, name);
    return button && button->held;
}

bool Input::GetButtonDown(std::string_view name) {
    if (State().removed.contains(std::string(name)))
        return false;
    const ButtonState* button = Lookup(State().buttons, name);
    return button && button->down;
}

bool Input::GetButtonUp(std::string_view name) {
    if (State().removed.contains(std::string(name)))
        return false;
    const ButtonState* button = Lookup(State().buttons, name);
    return button && button->up;
}

bool Input::GetKey(Key key) {
    return State().keys[static_cast<std::size_t>(key)].held;
}
bool Input::GetKeyDown(Key key) {
    return State().keys[static_cast<std::size_t>(key)].down;
}
bool Input::GetKeyUp(Key key) {
    return State().keys[static_cast<std::size_t>(key)].up;
}

void Input::SetButton(std::string_view name, bool held) {
    State().code.buttons[std::string(name)] = held;
}

// Sees SetButton at once, without waiting for a poll, so a toggle pressed twice between polls ends
// where it began.
bool Input::CodeHeld(std::string_view name) {
    const bool* held = Lookup(State().code.buttons, name);
    return held && *held;
}

void Input::SetAxis(std::string_view name, float value) {
    State().code.axes[std::string(name)] = value;
}

void Input::SetKey(Key key, bool held) {
    State().code.keys[static_cast<std::size_t>(key)] = held;
}

void Input::MarkUnbounded(std::string_view axis) {
    State().unbounded.insert(std::string(axis));
}

// Affects named axes and buttons only; the raw key getters do not look at it.
void Input::RemoveName(std::string_view name) {
    State().removed.insert(std::string(name));
}

void Input::RestoreName(std::string_view name) {
    State().removed.erase(std::string(name));
}

} // namespace engine
