#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstddef>

namespace engine {

class GameObject;
class Transform;

// Behaviour attached to a scene object. The engine calls, in this order over a component's
// life: Awake (when its object is first active), OnEnable, Start (once, before the first
// FixedUpdate or Update), then every frame FixedUpdate (per physics step), Update and LateUpdate
// while it is enabled and its object active; OnDisable when either goes off; OnDestroy once.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return active_; }
    bool started() const { return started_; }
    bool removed() const { return removed_; }

    // Runs the routine at once up to its first wait; it is stopped when this component is
    // destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

private:
    friend class GameObject;
    friend class Engine;

    void RefreshActive();
    void CallStart();
    void Teardown();

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool active_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool removed_ = false;
    bool tornDown_ = false;
    std::size_t registryIndex_ = 0;
};

} // namespace engine
