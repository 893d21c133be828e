#pragma once

#include "engine/core/Routine.h"

#include <coroutine>
#include <functional>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

// Owns every running routine and resumes each at the point of the frame its wait names.
// Stopping a routine that is running right now (it stops itself, or destroys its owner) is safe:
// its frame is released once it next suspends.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    static Scheduler& Current();

    RoutineHandle Start(Routine routine, Component* owner = nullptr);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(const Component* owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t runningCount() const { return roots_.size(); }

    // Frame phases, called by the engine's frame loop.
    void ResumeAfterUpdate(double now);
    void ResumeAtEndOfFrame();

    void AddFrameWait(RoutineId root, std::coroutine_handle<> handle);
    void AddEndOfFrameWait(RoutineId root, std::coroutine_handle<> handle);
    void AddSecondsWait(RoutineId root, std::coroutine_handle<> handle, double until);
    void AddConditionWait(RoutineId root, std::coroutine_handle<> handle,
                          std::function<bool()> condition);
    double now() const { return now_; }
    void SetNow(double now) { now_ = now; }

private:
    enum class WaitKind { Frame, Seconds, Condition };
    struct Wait {
        RoutineId root;
        std::coroutine_handle<> handle;
        WaitKind kind;
        double until = 0.0;
        std::function<bool()> condition;
    };
    struct Root {
        Routine::Handle handle;
        const Component* owner;
        bool stopped = false;
    };

    void Resume(RoutineId root, std::coroutine_handle<> handle);
    void Release(RoutineId root);
    bool Alive(RoutineId root) const;
    bool Running(RoutineId root) const;
    bool Ready(const Wait& wait, double now) const;

    std::unordered_map<RoutineId, Root> roots_;
    std::vector<Wait> frameWaits_;
    std::vector<Wait> endOfFrameWaits_;
    RoutineId nextId_ = 1;
    std::vector<RoutineId> running_; // a routine may start another, so this is a stack
    double now_ = 0.0;
    Scheduler* previous_ = nullptr;
};

} // namespace engine
