// Routines: C++20 coroutines owned by a component and resumed by the engine's scheduler.
// A routine's wait is plain data kept in its promise (next frame, until a scaled time, end of
// frame, until a test holds, until another routine has ended): cheap to inspect, and the
// scheduler resumes every routine from its own loop. The waits compose:
//   co_await WaitUntil(cond);          // `cond` a named predicate: auto cond = [this] {...};
//   co_await CancelIf<&T::Over>(this); // from here on the routine ends once this->Over() holds
//   co_await Sub();                    // starts Sub as this one's child and waits for its end
//   co_await WaitFor(handle);          // waits for a routine started elsewhere
// Rules for writing one (g++ 12): member or free functions taking parameters by value; no
// capturing coroutine lambdas; no co_await inside braced initialisers or ?:; name a predicate
// before awaiting it (a lambda with by-value captures inside a co_await is destroyed twice).
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string_view>
#include <utility>

namespace engine {

enum class WaitKind : uint8_t { None, NextFrame, Seconds, EndOfFrame, Until, Routine };

// A kept routine, as returned by StartCoroutine. Stale handles are harmless.
struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 = none
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// A test over some state, as plain data: a function and what it reads.
struct Condition {
    bool (*test)(const void*) = nullptr;
    const void* state = nullptr;
    explicit operator bool() const { return test != nullptr; }
    bool Holds() const { return test(state); }
};

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;       // WaitKind::Seconds: how long, counted from the suspension
        Condition until;          // WaitKind::Until: resumes once it holds (tested each frame)
        Condition cancel;         // when it holds at a routine step, the routine ends there
        std::coroutine_handle<promise_type> child;  // WaitKind::Routine: to start, then wait for
        RoutineHandle awaited;    // WaitKind::Routine: the routine waited for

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
    // `co_await Sub();` starts Sub as the awaiting routine's child (same owner; its first part
    // runs right after the parent suspends) and resumes the parent at the first routine step
    // after Sub has ended. Stopping the parent stops the child.
    class ChildAwaiter {
    public:
        explicit ChildAwaiter(Handle child) : child(child) {}
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle h) const noexcept {
            h.promise().wait = WaitKind::Routine;
            h.promise().child = child;
        }
        void await_resume() const noexcept {}
    private:
        Handle child;
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter(Release()); }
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

// Resumes at the first routine step (from the next frame on) where `predicate()` holds. The
// predicate lives in this awaiter, which lives in the routine's frame while it waits.
template <class Predicate>
class WaitUntil {
public:
    explicit WaitUntil(Predicate predicate) : predicate(std::move(predicate)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Until;
        h.promise().until = {[](const void* self) { return static_cast<const WaitUntil*>(self)->predicate(); }, this};
    }
    void await_resume() const noexcept {}
private:
    Predicate predicate;
};

// Waits until a routine started elsewhere has ended (or was stopped): resumes at the first
// routine step after that, the next one for a routine already over; an empty handle does not wait.
class WaitFor {
public:
    explicit WaitFor(RoutineHandle routine) : routine(routine) {}
    bool await_ready() const noexcept { return !routine; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Routine;
        h.promise().awaited = routine;
    }
    void await_resume() const noexcept {}
private:
    RoutineHandle routine;
};

// From here on the routine ends at the first routine step where `Test(*object)` holds, instead
// of resuming (it does not suspend now). `Test`: a member function or a function of `const T&`;
// `object` must outlive the routine (its owner, say).
template <auto Test, class T>
class CancelWhen {
public:
    explicit CancelWhen(const T* object) : object(object) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) const noexcept {
        h.promise().cancel = {[](const void* o) { return static_cast<bool>(std::invoke(Test, *static_cast<const T*>(o))); },
                              object};
        return false;  // carries straight on
    }
    void await_resume() const noexcept {}
private:
    const T* object;
};
template <auto Test, class T>
CancelWhen<Test, T> CancelIf(const T* object) {
    return CancelWhen<Test, T>(object);
}

// A routine's name for starting and stopping it by name, written once:
//   inline constexpr RoutineName kShowBird{"ShowBird"};
//   StartCoroutine(kShowBird, ShowBird()); ... StopCoroutine(kShowBird);
class RoutineName {
public:
    constexpr explicit RoutineName(std::string_view name) : name(name) {}
    std::string_view name;
};

} // namespace engine
