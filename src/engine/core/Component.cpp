/*
 * Turns changes of a component's own switch and of its object's state into the life-cycle
 * callbacks. RefreshActive compares the wanted state with active_ and calls back only on a
 * difference, so it can be called repeatedly. Start is left to the engine's start pass, and
 * Teardown ends the life once.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() {
    if (Engine::HasCurrent())
        Engine::Current().Unregister(this);
}

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    RefreshActive();
}

void Component::RefreshActive() {
    if (removed_)
        return;
    bool objectActive = owner_->activeInHierarchy();
    if (objectActive && !awoken_) {
        // Set before the call so that a nested refresh from Awake does not run Awake again.
        awoken_ = true;
        Awake();
    }
    // enabled_ is read after Awake: a component that disables itself there never gets this
    // OnEnable.
    bool now = enabled_ && objectActive;
    if (now == active_)
        return;
    active_ = now;
    // A start pass skips its list until told of new work, so a component that waited while
    // inactive must announce itself.
    if (now && !started_ && Engine::HasCurrent())
        Engine::Current().NoteActivated();
    if (now) {
        OnEnable();
    } else {
        OnDisable();
        // Routines belong to the object's life: deactivating it stops them.
        if (!objectActive)
            StopAllRoutines();
    }
}

void Component::CallStart() {
    started_ = true;
    Start();
}

void Component::Teardown() {
    if (tornDown_)
        return;
    tornDown_ = true;
    if (active_) {
        active_ = false;
        OnDisable();
    }
    StopAllRoutines();
    // A component whose object was never active had no Awake and gets no OnDestroy.
    if (awoken_)
        OnDestroy();
    removed_ = true;
    Engine::Current().Unregister(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().scheduler().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().scheduler().Stop(handle);
}

void Component::StopAllRoutines() {
    Engine::Current().scheduler().StopAllOwnedBy(this);
}

} // namespace engine
