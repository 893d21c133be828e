#include "game/ScriptedInput.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"

using Kind = InputScriptEvent::Kind;

namespace {

engine::ui::Button* FindButton(const engine::GameObject& object, std::string_view name) {
    if (object.name() == name)
        if (auto* button = object.GetComponent<engine::ui::Button>())
            return button;
    for (const auto& child : object.children())
        if (auto* found = FindButton(*child, name))
            return found;
    return nullptr;
}

engine::ui::Button* FindButton(const engine::Scene& scene, std::string_view name) {
    for (const auto& root : scene.roots())
        if (auto* found = FindButton(*root, name))
            return found;
    return nullptr;
}

} // namespace

ScriptedInput::ScriptedInput(InputScript script) : script_(std::move(script)) {}

ScriptedInput::~ScriptedInput() {
    if (attached_)
        engine::Input::RemoveDevice(this);
}

void ScriptedInput::Attach(engine::Engine& engine, std::function<void()> onQuit) {
    onQuit_ = std::move(onQuit);
    engine::Input::AddDevice(this);
    attached_ = true;
    engine.AddHook(engine::Engine::Hook::PollInput,
                   [this] { RunFrame(engine::Time::frameCount()); });
}

void ScriptedInput::RunFrame(std::int64_t frame) {
    while (next_ < script_.events.size() && script_.events[next_].frame <= frame)
        Apply(script_.events[next_++]);
}

void ScriptedInput::Apply(const InputScriptEvent& event) {
    switch (event.kind) {
    case Kind::Axis:
        axes_[event.name] = event.value;
        break;
    case Kind::ButtonDown:
    case Kind::ButtonUp:
        buttons_[event.name] = event.kind == Kind::ButtonDown;
        break;
    case Kind::KeyDown:
    case Kind::KeyUp:
        keys_[static_cast<std::size_t>(event.key)] = event.kind == Kind::KeyDown;
        break;
    case Kind::Press:
        PressObject(event.name);
        break;
    case Kind::Screenshot:
        if (auto* renderer = engine::Renderer::Active())
            renderer->RequestScreenshot(event.name);
        else
            engine::log::Warning("script", "no renderer in this run; no screenshot {}", event.name);
        break;
    case Kind::Quit:
        engine::log::Info("script", "the script quits at frame {}", event.frame);
        if (onQuit_)
            onQuit_();
        break;
    }
}

void ScriptedInput::Poll(engine::InputFrame& frame) {
    for (const auto& [name, value] : axes_)
        if (value != 0.0f)
            frame.AddAxis(name, value);
    for (const auto& [name, held] : buttons_)
        if (held)
            frame.HoldButton(name);
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i])
            frame.HoldKey(static_cast<engine::Key>(i));
}

bool ScriptedInput::PressObject(std::string_view name) {
    auto& scenes = engine::Engine::Current().scenes();
    engine::ui::Button* button = FindButton(scenes.activeScene(), name);
    if (!button)
        button = FindButton(scenes.persistentScene(), name);
    if (!button || !button->IsInteractable()) {
        engine::log::Warning("script", "no button \"{}\" to press in scene \"{}\"", name,
                             scenes.activeScene().name());
        return false;
    }
    engine::log::Info("script", "press \"{}\"", name);
    button->Press();
    return true;
}
