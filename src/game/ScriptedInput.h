#pragma once

#include "engine/input/Input.h"
#include "game/InputScript.h"

#include <array>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace engine {
class Engine;
}

// Plays an input script into the engine: held axes, buttons and keys reach the game as a device
// of their own; presses, screenshots and the quit happen at the start of their frame, before
// any game code runs.
class ScriptedInput final : public engine::InputDevice {
public:
    explicit ScriptedInput(InputScript script);
    ~ScriptedInput() override;
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // Adds itself as an input device and runs from the engine's input hook. onQuit is asked to
    // end the run as the application would.
    void Attach(engine::Engine& engine, std::function<void()> onQuit);
    // Applies the events of this frame number; called by the hook, or by tests.
    void RunFrame(std::int64_t frame);
    void Poll(engine::InputFrame& frame) override;

    bool finished() const { return next_ >= script_.events.size(); }

    // Presses the button or toggle named `name` in the active scene (then the persistent one),
    // the first that can be pressed now; false, with a log line, when there is none.
    static bool PressObject(std::string_view name);
    // Gives the text field named `name` the keyboard, types `text` into it as the keyboard
    // would and presses Return; false, with a log line, when there is no such field to type in.
    static bool TypeInto(std::string_view name, const std::string& text);

private:
    void Apply(const InputScriptEvent& event);

    InputScript script_;
    std::size_t next_ = 0;
    std::unordered_map<std::string, float> axes_;
    std::unordered_map<std::string, bool> buttons_;
    std::array<bool, static_cast<std::size_t>(engine::Key::Count)> keys_{};
    std::function<void()> onQuit_;
    bool attached_ = false;
};
