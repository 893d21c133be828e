/*
 * Owns coroutine frames through Routine and passes each kind of wait to the current scheduler,
 * which receives the handle to resume.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

#include <exception>

namespace engine {

// Rethrows the exception in flight to learn its type, then logs it and returns, so a failing
// routine ends without passing the exception to whoever resumed it.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& error) {
        log::Error("routine", "a routine ended with an exception: {}", error.what());
    } catch (...) {
        log::Error("routine", "a routine ended with an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    // Self-assignment would otherwise destroy the very frame being kept.
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = other.handle_;
        // Leaves one owner, so the frame is destroyed once.
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

namespace detail {
void WaitFrame(RoutineId root, std::coroutine_handle<> handle) {
    Scheduler::Current().AddFrameWait(root, handle);
}
void WaitEndOfFrame(RoutineId root, std::coroutine_handle<> handle) {
    Scheduler::Current().AddEndOfFrameWait(root, handle);
}
void WaitSeconds(RoutineId root, std::coroutine_handle<> handle, double seconds) {
    Scheduler& scheduler = Scheduler::Current();
    // Turns the delay into a deadline: at time 10, waiting 0.5 gives 10.5.
    scheduler.AddSecondsWait(root, handle, scheduler.now() + seconds);
}
void WaitCondition(RoutineId root, std::coroutine_handle<> handle,
                   std::function<bool()> condition) {
    Scheduler::Current().AddConditionWait(root, handle, std::move(condition));
}
} // namespace detail

} // namespace engine
