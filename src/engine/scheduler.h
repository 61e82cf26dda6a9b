// The scheduler of routines and timed invocations.
// Owns every suspended coroutine frame. Stopping only marks a routine; a sweep after each
// phase of the frame destroys marked frames that are not on the call stack, so a routine may
// stop itself, a sibling, its owner or the whole scene from inside without resuming into
// freed memory. Frames are resumed one at a time from the scheduler's own loops, never from
// one another.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

// The clock the scheduler reads: scaled seconds and the number of the frame being run.
struct SchedulerClock {
    double scaledTime = 0;
    uint64_t frame = 0;
};

class Scheduler {
public:
    explicit Scheduler(const SchedulerClock& clock) : clock(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Starts a routine and runs its first part now.
    RoutineHandle Start(Component* owner, std::string_view name, bool byName, Routine routine);
    void StopHandle(Component* owner, RoutineHandle handle);
    void StopName(Component* owner, std::string_view name);
    void StopAll(Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    int CountRunning(Component* owner, std::string_view name) const;  // by-name routines alive
    int LiveRoutines() const { return liveRoutines; }

    void ScheduleInvoke(Component* owner, std::string_view name, Component::MethodRef method,
                        float delay, float period);
    void CancelInvoke(Component* owner, std::string_view name);
    void CancelInvokes(Component* owner);
    bool IsInvoking(const Component* owner, std::string_view name) const;
    int LiveInvocations() const;

    // Ends every routine and invocation of a component now (it is being destroyed). Costs what
    // the component owns, not what the scheduler holds: unloading N objects stays linear.
    void KillOwnedBy(Component* owner);
    // The clock is about to be set back by `seconds`: every wait and invocation keeps the time
    // it has left.
    void MoveTimesBack(double seconds);

    // Routines and timed invocations still alive whose owner has died. Always 0 while the
    // lifetimes hold; the random-play monkey checks it after every frame.
    int OrphanCount() const;

    // Frame phases.
    void RunInvocations();
    void RunRoutines();
    void RunEndOfFrame();
    void Sweep();

    // Every wait or invocation is due once the scaled clock is within this of its time,
    // so that twelve 1/60 s frames count as 0.2 s despite rounding.
    static constexpr double kEpsilon = 1e-6;

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        Liveness::Id ownerId;  // to tell a dead owner without touching it
        std::string name;
        uint32_t generation = 1;
        bool inUse = false;
        bool byName = false;
        bool running = false;
        bool stopped = false;
        uint64_t waitFrame = 0;
        double wakeTime = 0;
        WaitKind kind = WaitKind::None;  // what it waits for now
        RoutineHandle awaited;           // WaitKind::Routine: the routine it waits for
        bool awaitsChild = false;        // ...which is its child: stopping it stops the child
        uint32_t prevOfOwner = kNone, nextOfOwner = kNone;  // the owner's routines, while in use
    };
    struct Entry {
        uint32_t slot;
        uint32_t generation;
    };
    struct Invocation {
        Component* owner;
        Liveness::Id ownerId;
        std::string name;
        Component::MethodRef method;
        double nextTime;
        float period;  // < 0: once
        uint64_t scheduledFrame;
        uint64_t sequence;
        bool alive;
        uint32_t nextOfOwner;  // the owner's invocations, dead ones too until compacted
    };

    void Resume(uint32_t index);
    void Enqueue(uint32_t index);
    void MarkStopped(uint32_t index);
    void Free(uint32_t index);
    bool Valid(const Entry& e) const;
    bool Due(const Slot& s) const;
    void RunQueue(std::vector<Entry>& queue, bool endOfFrame);
    // The slots of an owner's routines, in slot order (the order a scan of every slot meets them).
    const std::vector<uint32_t>& OwnedSlots(const Component* owner);
    void SweepRoutines();
    void CompactInvocations();

    const SchedulerClock& clock;
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<Entry> waiting;     // next frame and seconds, in the order they began to wait
    std::vector<Entry> endOfFrame;
    std::vector<Entry> scratchDue;
    std::vector<Entry> scratchQueue;
    std::vector<uint32_t> toSweep;
    std::vector<Invocation> invocations;
    // The first routine slot and the last invocation of each owner that has any. Owners are
    // only compared, never touched: a dead one is just a key.
    std::unordered_map<const Component*, uint32_t> routinesOf;
    std::unordered_map<const Component*, uint32_t> invocationsOf;
    std::vector<uint32_t> scratchOwned;
    std::vector<uint32_t> scratchInvocations;
    uint64_t invocationSequence = 0;
    int liveRoutines = 0;
    bool invocationsDirty = false;
};

} // namespace engine
