#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

using RoutineId = std::uint64_t;

struct RoutineHandle {
    RoutineId id = 0;
    explicit operator bool() const { return id != 0; }
};

// Work spread over frames, written as a C++20 coroutine that waits with co_await on
// NextFrame, EndOfFrame, WaitForSeconds, WaitUntil, or on another Routine (which then runs to its
// end as a nested step). Start one with Component::StartRoutine or Scheduler::Start.
class Routine {
public:
    struct promise_type {
        // Declared so that the promise is not built from the coroutine's arguments.
        promise_type() = default;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }

        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<>
            await_suspend(std::coroutine_handle<promise_type> self) noexcept {
                if (auto parent = self.promise().continuation)
                    return parent;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::coroutine_handle<> continuation;
        RoutineId root = 0;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Awaiting a routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().continuation = parent;
        handle_.promise().root = parent.promise().root;
        return handle_;
    }
    void await_resume() const noexcept {}

    Handle Release() {
        Handle released = handle_;
        handle_ = nullptr;
        return released;
    }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

namespace detail {
void WaitFrame(RoutineId root, std::coroutine_handle<> handle);
void WaitEndOfFrame(RoutineId root, std::coroutine_handle<> handle);
void WaitSeconds(RoutineId root, std::coroutine_handle<> handle, double seconds);
void WaitCondition(RoutineId root, std::coroutine_handle<> handle, std::function<bool()> condition);
} // namespace detail

// Resumes after the next frame's Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const {
        detail::WaitFrame(handle.promise().root, handle);
    }
    void await_resume() const noexcept {}
};

// Resumes after this frame has been rendered.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const {
        detail::WaitEndOfFrame(handle.promise().root, handle);
    }
    void await_resume() const noexcept {}
};

// Resumes after the first Update at least this many scaled seconds later.
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const {
        detail::WaitSeconds(handle.promise().root, handle, seconds);
    }
    void await_resume() const noexcept {}
};

// Checks the condition after each Update and resumes once it holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle handle) const {
        detail::WaitCondition(handle.promise().root, handle, condition);
    }
    void await_resume() const noexcept {}
};

} // namespace engine
