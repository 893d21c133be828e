/*
 * Replays a script's events by frame number. The input hook calls RunFrame, which hands each due
 * event to Apply. Apply either changes the held state in axes_, buttons_ and keys_, which Poll
 * reports to the engine, or acts at once on a widget, the renderer or the quit callback. Widgets
 * are looked up by name through FindUsable, which accepts one only if it is interactable.
 */
#include "game/ScriptedInput.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

using Kind = InputScriptEvent::Kind;

namespace {

// A button or a toggle: what a finger can press.
engine::ui::Selectable* Pressable(const engine::GameObject& object) {
    if (auto* button = object.GetComponent<engine::ui::Button>())
        return button;
    return object.GetComponent<engine::ui::Toggle>();
}

engine::ui::Selectable* Typable(const engine::GameObject& object) {
    return object.GetComponent<engine::ui::InputField>();
}

using Kind_ = engine::ui::Selectable* (*)(const engine::GameObject&);

// The first widget of that kind and name that can be used now, or else the first of that name
// (for the log): names repeat across screens (a hidden one and a shown one).
void FindNamed(const engine::GameObject& object, std::string_view name, Kind_ kind,
               engine::ui::Selectable*& usable, engine::ui::Selectable*& any) {
    // The object itself is tested before its children, so a parent wins over a descendant of the
    // same name. A matching name without the wanted widget kind does not stop the search.
    if (object.name() == name)
        if (engine::ui::Selectable* found = kind(object)) {
            // Set once and kept across the whole walk, so an unusable match never replaces an
            // earlier one.
            if (!any)
                any = found;
            if (found->IsInteractable()) {
                usable = found;
                return;
            }
        }
    // Reached also below a match that cannot be used now, since a usable one of the same name may
    // lie deeper.
    for (const auto& child : object.children()) {
        FindNamed(*child, name, kind, usable, any);
        if (usable)
            return;
    }
}

engine::ui::Selectable* FindNamed(const engine::Scene& scene, std::string_view name, Kind_ kind) {
    engine::ui::Selectable* usable = nullptr;
    engine::ui::Selectable* any = nullptr;
    for (const auto& root : scene.roots()) {
        FindNamed(*root, name, kind, usable, any);
        if (usable)
            return usable;
    }
    return any;
}

// In the active scene, then the persistent one; null (logged) when none can be used now.
engine::ui::Selectable* FindUsable(std::string_view name, Kind_ kind, std::string_view what) {
    auto& scenes = engine::Engine::Current().scenes();
    engine::ui::Selectable* widget = FindNamed(scenes.activeScene(), name, kind);
    // An unusable match in the active scene counts as no match, so the persistent scene gets its
    // turn. What it returns may be unusable too, hence the second test below.
    if (!widget || !widget->IsInteractable())
        if (engine::ui::Selectable* persistent = FindNamed(scenes.persistentScene(), name, kind))
            widget = persistent;
    if (!widget || !widget->IsInteractable()) {
        engine::log::Warning("script", "no {} \"{}\" in scene \"{}\"", what, name,
                             scenes.activeScene().name());
        return nullptr;
    }
    return widget;
}

void Press(engine::ui::Selectable& widget) {
    // The widget comes from Pressable as a base reference, and the cast finds which Press to call.
    // Any other selectable is left alone.
    if (auto* button = dynamic_cast<engine::ui::Button*>(&widget))
        button->Press();
    else if (auto* toggle = dynamic_cast<engine::ui::Toggle*>(&widget))
        toggle->Press();
}

} // namespace

ScriptedInput::ScriptedInput(InputScript script) : script_(std::move(script)) {}

ScriptedInput::~ScriptedInput() {
    // The engine holds a plain pointer to this device, so it must be taken out before the object
    // goes; one that was never attached has nothing to remove.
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
    // Events must be sorted by frame, as the loop stops at the first one not yet due. Skipped
    // frames are caught up: with events at 3, 5 and 9, a call for frame 6 applies the first two
    // and leaves next_ at 2. next_ never goes back, so an earlier frame number replays nothing.
    while (next_ < script_.events.size() && script_.events[next_].frame <= frame)
        Apply(script_.events[next_++]);
}

void ScriptedInput::Apply(const InputScriptEvent& event) {
    switch (event.kind) {
    case Kind::Axis:
        // The value holds for every later frame until another event for the same name; a value of
        // 0 releases the axis.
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
        // The result is dropped: a missing widget costs a log line and the script goes on.
        PressObject(event.name);
        break;
    case Kind::Type:
        TypeInto(event.name, event.text);
        break;
    case Kind::Screenshot:
        if (auto* renderer = engine::Renderer::Active())
            renderer->RequestScreenshot(event.name);
        else
            engine::log::Warning("script", "no renderer in this run; no screenshot {}", event.name);
        break;
    case Kind::Quit:
        engine::log::Info("script", "the script quits at frame {}", event.frame);
        // Calling an empty std::function would throw. RunFrame's loop continues after onQuit_
        // returns, so later events due in this frame are still applied.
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
    // The array index is the key's enum value, the same mapping Apply uses when it writes keys_.
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i])
            frame.HoldKey(static_cast<engine::Key>(i));
}

bool ScriptedInput::PressObject(std::string_view name) {
    engine::ui::Selectable* button = FindUsable(name, Pressable, "button to press");
    if (!button)
        return false;
    engine::log::Info("script", "press \"{}\"", name);
    Press(*button);
    return true;
}

bool ScriptedInput::TypeInto(std::string_view name, const std::string& text) {
    engine::ui::Selectable* field = FindUsable(name, Typable, "text field to type in");
    if (!field)
        return false;
    engine::log::Info("script", "type \"{}\" into \"{}\"", text, name);
    // The selection must come first: the two calls after it name no field and rely on the event
    // system knowing which one has the keyboard.
    engine::ui::EventSystem::SetSelected(field);
    engine::ui::EventSystem::TextInput(text);
    engine::ui::EventSystem::KeyDown(engine::Key::Return);
    return true;
}
