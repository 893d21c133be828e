/*
 * Drives a game one Frame at a time and keeps the registry of components that the callbacks are
 * sent to. Removal during a frame only empties a slot, and starts and destruction are queued, so
 * callbacks can change the scene while a pass is running. Queues are swapped out before they are
 * worked through, which lets callbacks refill them. The registry is packed at the end of Frame,
 * when no pass is using its indices.
 */
#include "engine/core/Engine.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {
namespace {
Engine* current = nullptr;
}

// Engines nest: the previous one is remembered and comes back when this one goes, so they must be
// destroyed in reverse order of creation. Time is shared, and creating an engine resets it.
Engine::Engine(Settings settings)
    : settings_(settings), scenes_(std::make_unique<SceneManager>()), previous_(current) {
    current = this;
    Time::state() = Time::State{};
    Time::state().fixedDeltaTime = settings_.fixedDeltaTime;
}

Engine::~Engine() {
    // Scenes go first so that their components' OnDestroy can still reach the scheduler.
    scenes_.reset();
    current = previous_;
}

Engine& Engine::Current() {
    assert(current && "no engine: create an Engine first");
    return *current;
}

bool Engine::HasCurrent() {
    return current != nullptr;
}

void Engine::AddHook(Hook hook, std::function<void()> action) {
    hooks_.emplace_back(hook, std::move(action));
}

void Engine::RunHooks(Hook hook) {
    for (std::size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].first == hook)
            hooks_[i].second();
}

void Engine::Register(Component* component) {
    component->registryIndex_ = components_.size();
    components_.push_back(component);
    ++liveComponents_;
}

void Engine::Unregister(Component* component) {
    // The slot is checked because this runs from both Teardown and the destructor; the second call
    // finds another pointer or null and leaves the count alone.
    std::size_t index = component->registryIndex_;
    if (index < components_.size() && components_[index] == component) {
        components_[index] = nullptr;
        --liveComponents_;
    }
}

void Engine::QueueStart(Component* component) {
    pendingStart_.emplace_back(component);
    startsWaiting_ = true;
}

void Engine::QueueDestroy(GameObject* object) {
    destroyObjects_.emplace_back(object);
}

void Engine::QueueDestroy(Component* component) {
    destroyComponents_.emplace_back(component);
}

void Engine::RunStarts() {
    if (!startsWaiting_)
        return;
    // Cleared before the loop, so that a component queued or activated by a Start sets it again
    // and is not missed.
    startsWaiting_ = false;
    // Start may add components; those wait for the next round.
    std::vector<Weak<Component>> waiting = std::exchange(pendingStart_, {});
    for (Weak<Component>& entry : waiting) {
        Component* component = entry.get();
        if (!component || component->started_ || component->removed_)
            continue;
        // Inactive components go back on the list without raising the flag; NoteActivated raises
        // it when one becomes active.
        if (component->active_)
            component->CallStart();
        else
            pendingStart_.push_back(std::move(entry));
    }
}

template <typename Call>
void Engine::ForEachActive(Call call) {
    // Components added during the pass are not started yet, so the count is taken up front.
    std::size_t count = components_.size();
    // Goes by index and reads each slot afresh, since a callback may grow the vector or empty a
    // slot further on.
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component && component->active_ && component->started_)
            call(*component);
    }
}

void Engine::RunFixedSteps(float scaledSeconds) {
    Time::State& time = Time::state();
    fixedAccumulator_ += scaledSeconds;
    float frameDelta = time.deltaTime;
    time.inFixedStep = true;
    // FixedUpdate code that reads deltaTime gets the step length; the frame's own value is put
    // back before Update.
    time.deltaTime = time.fixedDeltaTime;
    // The remainder carries over: with steps of 0.02, a frame of 0.05 runs two and keeps 0.01, and
    // a next frame of 0.016 makes 0.026, which runs one. fixedDeltaTime must be positive for the
    // loop to end.
    while (fixedAccumulator_ >= time.fixedDeltaTime) {
        fixedAccumulator_ -= time.fixedDeltaTime;
        RunStarts();
        ForEachActive([](Component& component) { component.FixedUpdate(); });
        RunHooks(Hook::AfterFixedUpdate);
    }
    time.inFixedStep = false;
    time.deltaTime = frameDelta;
}

void Engine::Frame(float unscaledSeconds) {
    Time::State& time = Time::state();
    // With the default limit a stall of 2 seconds counts as a third of a second, about 16 steps of
    // 0.02 at normal time scale; a negative time counts as 0.
    float clamped = std::clamp(unscaledSeconds, 0.0f, settings_.maximumDeltaTime);
    time.unscaledDeltaTime = clamped;
    time.deltaTime = clamped * time.timeScale;
    time.unscaledTime += clamped;
    time.time += time.deltaTime;
    ++time.frameCount;

    RunHooks(Hook::PollInput);
    Input::Poll();
    RunFixedSteps(time.deltaTime);
    // Needed besides the pass in each fixed step, because a short frame may run no step at all.
    RunStarts();
    ForEachActive([](Component& component) { component.Update(); });
    scheduler_.ResumeAfterUpdate(time.time);
    ForEachActive([](Component& component) { component.LateUpdate(); });
    RunHooks(Hook::Render);
    scheduler_.ResumeAtEndOfFrame();
    DestroyQueued();
    // Loads get unscaled time, so a time scale of 0 does not hold them at zero elapsed time.
    scenes_->AdvanceLoads(clamped);
    scenes_->ApplyPendingLoad();
    CompactRegistry();
}

void Engine::DestroyQueued() {
    // Destroy callbacks may queue more destruction; it all happens in this frame.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // Entries are weak: a target that has gone since it was queued gives null and is passed
        // over.
        std::vector<Weak<Component>> components = std::exchange(destroyComponents_, {});
        for (Weak<Component>& entry : components)
            if (Component* component = entry.get())
                component->gameObject().RemoveComponent(component);
        std::vector<Weak<GameObject>> objects = std::exchange(destroyObjects_, {});
        for (Weak<GameObject>& entry : objects)
            if (GameObject* object = entry.get())
                DestroyImmediate(object);
    }
}

void Engine::CompactRegistry() {
    // liveComponents_ counts the filled slots, so equality means there are no gaps.
    if (liveComponents_ == components_.size())
        return;
    std::size_t kept = 0;
    for (Component* component : components_) {
        if (!component)
            continue;
        // The index must follow the move, or Unregister would no longer find the component. From
        // A, null, C the result is A, C, with C's index going from 2 to 1; order is kept.
        component->registryIndex_ = kept;
        components_[kept++] = component;
    }
    components_.resize(kept);
}

void Engine::Quit() {
    // Reaches components that are active and started; quitRequested() is still false during these
    // callbacks.
    ForEachActive([](Component& component) { component.OnApplicationQuit(); });
    quitRequested_ = true;
}

void Engine::SetPaused(bool paused) {
    ForEachActive([paused](Component& component) { component.OnApplicationPause(paused); });
}

void Engine::SetFocused(bool focused) {
    ForEachActive([focused](Component& component) { component.OnApplicationFocus(focused); });
}

} // namespace engine
