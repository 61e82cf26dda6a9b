// Routines: C++20 coroutines owned by a component and resumed by the engine's scheduler.
// A routine's wait is plain data kept in its promise (next frame, until a scaled time, end of
// frame), never a callback: cheap to inspect, and clear of g++ 12's lambda-capture bugs.
// Rules for writing one (g++ 12): member or free functions taking parameters by value; no
// capturing coroutine lambdas; no co_await inside braced initialisers or ?:.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>

namespace engine {

enum class WaitKind : uint8_t { None, NextFrame, Seconds, EndOfFrame };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;  // for WaitKind::Seconds: how long, counted from the suspension

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = other.handle;
            other.handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }
    // Hands the coroutine over to the scheduler.
    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

private:
    Handle handle;
};

// Awaiters. Each has a constructor (g++ 12 double-destroys members of aggregate awaiters).
class WaitForSeconds {
public:
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
private:
    float seconds;
};

// One frame: resumes in the next frame's routine step.
class NextFrame {
public:
    NextFrame() = default;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame (after late updates and rendering).
class WaitForEndOfFrame {
public:
    WaitForEndOfFrame() = default;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::EndOfFrame; }
    void await_resume() const noexcept {}
};

// A kept routine, as returned by StartCoroutine. Stale handles are harmless.
struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 = none
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace engine
