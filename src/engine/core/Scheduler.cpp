/*
 * Runs coroutines in frame phases: Start runs a routine at once up to its first wait, the Add
 * calls file suspended handles in one of two lists, and the two ResumeA... phases take a list and
 * resume what is ready. roots_ owns the outermost coroutine frames, and waits refer to them by id,
 * so the waits of a stopped routine are recognised and dropped. A frame is destroyed only when its
 * routine is not on the running_ stack.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine {
namespace {
// Schedulers nest: the newest is current and its destructor restores the one before, so they must
// be destroyed in reverse order of creation.
Scheduler* current = nullptr;
}

Scheduler::Scheduler() : previous_(current) {
    current = this;
}

Scheduler::~Scheduler() {
    // Done before current is restored, so destructors of coroutine locals still find this
    // scheduler.
    StopAll();
    current = previous_;
}

Scheduler& Scheduler::Current() {
    assert(current && "no scheduler: create an Engine (or a Scheduler) first");
    return *current;
}

RoutineHandle Scheduler::Start(Routine routine, Component* owner) {
    Routine::Handle handle = routine.Release();
    if (!handle)
        return {};
    RoutineId id = nextId_++;
    // Set before the first resume, because awaiters read the root id from the promise and nested
    // routines copy it.
    handle.promise().root = id;
    roots_.emplace(id, Root{handle, owner});
    Resume(id, handle);
    // A routine that ended without waiting has already been released, so its caller gets the empty
    // handle.
    return Alive(id) ? RoutineHandle{id} : RoutineHandle{};
}

void Scheduler::Stop(RoutineHandle handle) {
    auto found = roots_.find(handle.id);
    if (found == roots_.end())
        return;
    // A coroutine may only be destroyed while suspended, so one on the running stack is just
    // flagged and Resume releases it later.
    found->second.stopped = true;
    if (!Running(handle.id))
        Release(handle.id);
}

void Scheduler::StopAllOwnedBy(const Component* owner) {
    // Ids are collected first because Stop erases from roots_, which would break the iteration.
    std::vector<RoutineId> owned;
    for (const auto& [id, root] : roots_)
        if (root.owner == owner)
            owned.push_back(id);
    for (RoutineId id : owned)
        Stop(RoutineHandle{id});
}

void Scheduler::StopAll() {
    std::vector<RoutineId> all;
    for (const auto& [id, root] : roots_)
        all.push_back(id);
    for (RoutineId id : all)
        Stop(RoutineHandle{id});
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    return Alive(handle.id);
}

bool Scheduler::Running(RoutineId root) const {
    return std::find(running_.begin(), running_.end(), root) != running_.end();
}

bool Scheduler::Alive(RoutineId root) const {
    auto found = roots_.find(root);
    return found != roots_.end() && !found->second.stopped;
}

void Scheduler::Release(RoutineId root) {
    auto found = roots_.find(root);
    if (found == roots_.end())
        return;
    // Copied out so that the entry is gone before destroy runs the locals' destructors.
    Routine::Handle handle = found->second.handle;
    roots_.erase(found);
    // Destroying the outermost frame destroys the nested routines it is awaiting.
    handle.destroy();
}

void Scheduler::Resume(RoutineId root, std::coroutine_handle<> handle) {
    running_.push_back(root);
    handle.resume();
    running_.pop_back();
    if (Running(root))
        return; // an outer resume of the same routine releases it
    // Looked up after the resume, since the routine may have changed roots_. The handle resumed
    // can be a nested one; done() is asked of the outermost.
    auto found = roots_.find(root);
    if (found != roots_.end() && (found->second.stopped || found->second.handle.done()))
        Release(root);
}

bool Scheduler::Ready(const Wait& wait, double now) const {
    switch (wait.kind) {
    case WaitKind::Frame:
        return true;
    case WaitKind::Seconds:
        return now >= wait.until;
    case WaitKind::Condition:
        return wait.condition();
    }
    return true;
}

void Scheduler::ResumeAfterUpdate(double now) {
    now_ = now;
    // Waits added while resuming belong to the next frame.
    std::vector<Wait> waits = std::exchange(frameWaits_, {});
    std::vector<Wait> kept;
    for (Wait& wait : waits) {
        // Checked just before each resume, because a routine resumed earlier in this pass may have
        // stopped this one and freed its frame.
        if (!Alive(wait.root))
            continue;
        if (Ready(wait, now))
            Resume(wait.root, wait.handle);
        else
            kept.push_back(std::move(wait));
    }
    // Unmet waits go ahead of those added during this pass, so older waits are looked at first.
    kept.insert(kept.end(), std::make_move_iterator(frameWaits_.begin()),
                std::make_move_iterator(frameWaits_.end()));
    frameWaits_ = std::move(kept);
}

void Scheduler::ResumeAtEndOfFrame() {
    // Taking the list first makes a routine that waits again here resume at the next call, not in
    // this loop.
    std::vector<Wait> waits = std::exchange(endOfFrameWaits_, {});
    for (Wait& wait : waits)
        if (Alive(wait.root))
            Resume(wait.root, wait.handle);
}

void Scheduler::AddFrameWait(RoutineId root, std::coroutine_handle<> handle) {
    frameWaits_.push_back({root, handle, WaitKind::Frame, 0.0, {}});
}

void Scheduler::AddEndOfFrameWait(RoutineId root, std::coroutine_handle<> handle) {
    // The kind is only a filler: this list is resumed without asking Ready.
    endOfFrameWaits_.push_back({root, handle, WaitKind::Frame, 0.0, {}});
}

void Scheduler::AddSecondsWait(RoutineId root, std::coroutine_handle<> handle, double until) {
    frameWaits_.push_back({root, handle, WaitKind::Seconds, until, {}});
}

void Scheduler::AddConditionWait(RoutineId root, std::coroutine_handle<> handle,
                                 std::function<bool()> condition) {
    frameWaits_.push_back({root, handle, WaitKind::Condition, 0.0, std::move(condition)});
}

} // namespace engine
