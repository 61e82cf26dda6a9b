// Routines and timed invocations: start, stop, the per-frame resumption and the sweep.
#include "engine/scheduler.h"

#include <algorithm>

namespace engine {

Scheduler::~Scheduler() {
    for (uint32_t i = 0; i < slots.size(); ++i)
        if (slots[i].inUse) MarkStopped(i);
    Sweep();
}

RoutineHandle Scheduler::Start(Component* owner, std::string_view name, bool byName, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& s = slots[index];
    s.handle = h;
    s.owner = owner;
    s.ownerId = owner ? owner->LivenessId() : Liveness::Id{};
    s.name.assign(name);
    s.inUse = true;
    s.byName = byName;
    s.running = false;
    s.stopped = false;
    s.kind = WaitKind::None;
    s.awaited = {};
    s.awaitsChild = false;
    // The newest routine of an owner heads its list.
    const auto [head, first] = routinesOf.try_emplace(owner, index);
    s.prevOfOwner = kNone;
    s.nextOfOwner = first ? kNone : head->second;
    if (!first) {
        slots[head->second].prevOfOwner = index;
        head->second = index;
    }
    ++liveRoutines;
    RoutineHandle handle{index, s.generation};
    Resume(index);
    return handle;
}

void Scheduler::Resume(uint32_t index) {
    Routine::Handle h = slots[index].handle;
    slots[index].running = true;
    h.resume();
    // The slot vector may have grown while the routine ran: index again.
    Slot& s = slots[index];
    s.running = false;
    if (h.done() || s.stopped) {
        Free(index);
        return;
    }
    Enqueue(index);
}

void Scheduler::Enqueue(uint32_t index) {
    Slot* s = &slots[index];
    auto* promise = &s->handle.promise();
    s->waitFrame = clock.frame;
    s->kind = promise->wait;
    s->awaitsChild = false;
    const Entry e{index, s->generation};
    switch (promise->wait) {
    case WaitKind::EndOfFrame:
        endOfFrame.push_back(e);
        break;
    case WaitKind::Seconds:
        s->wakeTime = clock.scaledTime + promise->seconds;
        waiting.push_back(e);
        break;
    case WaitKind::Routine:
        s->awaited = promise->awaited;
        if (Routine::Handle child = promise->child) {
            // The child starts now, with the same owner, after the parent has suspended.
            promise->child = {};
            const RoutineHandle started = Start(s->owner, {}, false, Routine(child));
            s = &slots[index];  // starting may have grown the slots
            promise = &s->handle.promise();
            s->awaited = started;
            s->awaitsChild = true;
        }
        promise->awaited = {};
        s->wakeTime = 0;
        waiting.push_back(e);
        break;
    case WaitKind::Until:
    case WaitKind::NextFrame:
    case WaitKind::None:
        s->wakeTime = 0;
        waiting.push_back(e);
        break;
    }
    promise->wait = WaitKind::None;
}

// Whether a waiting routine resumes at this routine step (never in the frame it began to wait).
bool Scheduler::Due(const Slot& s) const {
    if (s.waitFrame >= clock.frame) return false;
    switch (s.kind) {
    case WaitKind::Until: return s.handle.promise().until.Holds();
    case WaitKind::Routine: return !IsRunning(s.awaited);
    default: return clock.scaledTime + kEpsilon >= s.wakeTime;
    }
}

bool Scheduler::Valid(const Entry& e) const {
    const Slot& s = slots[e.slot];
    return s.inUse && s.generation == e.generation && !s.stopped;
}

void Scheduler::RunQueue(std::vector<Entry>& queue, bool endOfFrameQueue) {
    // Two passes keep the order in which routines began to wait: the ones not yet due stay
    // ahead of the ones that suspend again during this pass.
    scratchDue.clear();
    scratchQueue.clear();
    scratchQueue.swap(queue);
    for (const Entry& e : scratchQueue) {
        if (!Valid(e)) continue;
        const Slot& s = slots[e.slot];
        // A routine whose cancel condition holds ends here, waiting for whatever it was.
        if (const Condition& cancel = s.handle.promise().cancel; cancel && cancel.Holds()) {
            MarkStopped(e.slot);
            continue;
        }
        const bool due = endOfFrameQueue ? s.waitFrame <= clock.frame : Due(s);
        if (due)
            scratchDue.push_back(e);
        else
            queue.push_back(e);
    }
    // Resuming may start routines that wait at the end of this very frame: they land in the
    // fresh queue, which this pass no longer reads.
    std::vector<Entry> due;
    due.swap(scratchDue);
    for (const Entry& e : due) {
        if (!Valid(e)) continue;  // stopped by a routine resumed earlier in this pass
        Resume(e.slot);
    }
    due.clear();
    if (scratchDue.capacity() < due.capacity()) scratchDue.swap(due);
}

void Scheduler::RunRoutines() { RunQueue(waiting, false); }
void Scheduler::RunEndOfFrame() { RunQueue(endOfFrame, true); }

void Scheduler::MarkStopped(uint32_t index) {
    Slot& s = slots[index];
    if (!s.inUse || s.stopped) return;
    s.stopped = true;
    s.name.clear();
    toSweep.push_back(index);
    // A routine's child goes with it.
    if (s.awaitsChild && IsRunning(s.awaited)) MarkStopped(s.awaited.slot);
}

void Scheduler::Free(uint32_t index) {
    {
        Slot& s = slots[index];
        if (s.prevOfOwner != kNone) {
            slots[s.prevOfOwner].nextOfOwner = s.nextOfOwner;
        } else if (s.nextOfOwner != kNone) {
            routinesOf[s.owner] = s.nextOfOwner;
        } else {
            routinesOf.erase(s.owner);
        }
        if (s.nextOfOwner != kNone) slots[s.nextOfOwner].prevOfOwner = s.prevOfOwner;
        s.prevOfOwner = s.nextOfOwner = kNone;
    }
    Routine::Handle h = slots[index].handle;
    // A child handed over but never started (the parent was stopped as it suspended).
    if (h && h.promise().child) {
        h.promise().child.destroy();
        h.promise().child = {};
    }
    if (slots[index].awaitsChild && IsRunning(slots[index].awaited)) MarkStopped(slots[index].awaited.slot);
    slots[index].awaitsChild = false;
    slots[index].handle = {};
    slots[index].inUse = false;
    slots[index].owner = nullptr;
    slots[index].name.clear();
    if (++slots[index].generation == 0) slots[index].generation = 1;
    freeSlots.push_back(index);
    --liveRoutines;
    // Destroying the frame runs the destructors of its locals, which may stop other routines.
    if (h) h.destroy();
}

void Scheduler::Sweep() {
    SweepRoutines();
    if (invocationsDirty) CompactInvocations();
}

void Scheduler::SweepRoutines() {
    while (!toSweep.empty()) {
        uint32_t index = toSweep.back();
        toSweep.pop_back();
        Slot& s = slots[index];
        // A running frame is on the call stack; Resume frees it when it suspends.
        if (s.inUse && s.stopped && !s.running) Free(index);
    }
}

void Scheduler::CompactInvocations() {
    invocations.erase(std::remove_if(invocations.begin(), invocations.end(),
                                     [](const Invocation& i) { return !i.alive; }),
                      invocations.end());
    invocationsDirty = false;
    // The positions moved: link each owner's invocations again, the newest first.
    invocationsOf.clear();
    for (uint32_t i = 0; i < invocations.size(); ++i) {
        const auto [last, first] = invocationsOf.try_emplace(invocations[i].owner, i);
        invocations[i].nextOfOwner = first ? kNone : last->second;
        last->second = i;
    }
}

const std::vector<uint32_t>& Scheduler::OwnedSlots(const Component* owner) {
    scratchOwned.clear();
    if (const auto head = routinesOf.find(owner); head != routinesOf.end())
        for (uint32_t i = head->second; i != kNone; i = slots[i].nextOfOwner) scratchOwned.push_back(i);
    std::sort(scratchOwned.begin(), scratchOwned.end());
    return scratchOwned;
}

void Scheduler::StopHandle(Component* owner, RoutineHandle handle) {
    if (!handle || handle.slot >= slots.size()) return;
    Slot& s = slots[handle.slot];
    if (!s.inUse || s.generation != handle.generation || s.owner != owner || s.byName) return;
    MarkStopped(handle.slot);
}

void Scheduler::StopName(Component* owner, std::string_view name) {
    for (const uint32_t i : OwnedSlots(owner)) {
        const Slot& s = slots[i];
        if (!s.stopped && s.byName && s.name == name) MarkStopped(i);
    }
}

void Scheduler::StopAll(Component* owner) {
    for (const uint32_t i : OwnedSlots(owner)) MarkStopped(i);
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    if (!handle || handle.slot >= slots.size()) return false;
    return Valid(Entry{handle.slot, handle.generation});
}

int Scheduler::CountRunning(Component* owner, std::string_view name) const {
    int n = 0;
    if (const auto head = routinesOf.find(owner); head != routinesOf.end())
        for (uint32_t i = head->second; i != kNone; i = slots[i].nextOfOwner) {
            const Slot& s = slots[i];
            if (!s.stopped && s.byName && s.name == name) ++n;
        }
    return n;
}

void Scheduler::ScheduleInvoke(Component* owner, std::string_view name, Component::MethodRef method,
                               float delay, float period) {
    const Liveness::Id ownerId = owner ? owner->LivenessId() : Liveness::Id{};
    const auto index = static_cast<uint32_t>(invocations.size());
    const auto [last, first] = invocationsOf.try_emplace(owner, index);
    const uint32_t next = first ? kNone : last->second;
    last->second = index;
    invocations.push_back(Invocation{owner, ownerId, std::string(name), method,
                                     clock.scaledTime + static_cast<double>(delay), period,
                                     clock.frame, invocationSequence++, true, next});
}

void Scheduler::CancelInvoke(Component* owner, std::string_view name) {
    const auto last = invocationsOf.find(owner);
    if (last == invocationsOf.end()) return;
    for (uint32_t i = last->second; i != kNone; i = invocations[i].nextOfOwner)
        if (Invocation& inv = invocations[i]; inv.alive && inv.name == name) {
            inv.alive = false;
            invocationsDirty = true;
        }
}

void Scheduler::CancelInvokes(Component* owner) {
    const auto last = invocationsOf.find(owner);
    if (last == invocationsOf.end()) return;
    for (uint32_t i = last->second; i != kNone; i = invocations[i].nextOfOwner)
        if (Invocation& inv = invocations[i]; inv.alive) {
            inv.alive = false;
            invocationsDirty = true;
        }
    invocationsOf.erase(last);  // what is left of them goes at the next compaction
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view name) const {
    const auto last = invocationsOf.find(owner);
    if (last == invocationsOf.end()) return false;
    for (uint32_t i = last->second; i != kNone; i = invocations[i].nextOfOwner)
        if (const Invocation& inv = invocations[i]; inv.alive && inv.name == name) return true;
    return false;
}

int Scheduler::LiveInvocations() const {
    return static_cast<int>(std::count_if(invocations.begin(), invocations.end(),
                                          [](const Invocation& i) { return i.alive; }));
}

void Scheduler::RunInvocations() {
    // Due ones run in the order of their due time (ties: the order they were scheduled).
    // One scheduled during this frame is first considered in the next frame.
    scratchInvocations.clear();
    for (uint32_t i = 0; i < invocations.size(); ++i) {
        const Invocation& inv = invocations[i];
        if (inv.alive && inv.scheduledFrame < clock.frame &&
            clock.scaledTime + kEpsilon >= inv.nextTime)
            scratchInvocations.push_back(i);
    }
    if (scratchInvocations.empty()) return;
    if (scratchInvocations.size() > 1)
        std::stable_sort(scratchInvocations.begin(), scratchInvocations.end(),
                         [this](uint32_t a, uint32_t b) {
                             return invocations[a].nextTime < invocations[b].nextTime;
                         });
    std::vector<uint32_t> due;
    due.swap(scratchInvocations);
    for (uint32_t i : due) {
        Invocation& inv = invocations[i];
        if (!inv.alive) continue;  // cancelled by an earlier call of this frame
        Component* owner = inv.owner;
        Component::MethodRef method = inv.method;
        if (inv.period < 0) {
            inv.alive = false;
            invocationsDirty = true;
        } else {
            inv.nextTime += inv.period;
        }
        // The call may schedule more invocations, growing the vector: nothing is held across it.
        method.thunk(owner, method.storage);
    }
    due.clear();
    if (scratchInvocations.capacity() < due.capacity()) scratchInvocations.swap(due);
}

int Scheduler::OrphanCount() const {
    int n = 0;
    for (const Slot& s : slots)
        if (s.inUse && !s.stopped && s.owner && !Liveness::Alive(s.ownerId)) ++n;
    for (const Invocation& inv : invocations)
        if (inv.alive && inv.owner && !Liveness::Alive(inv.ownerId)) ++n;
    return n;
}

void Scheduler::KillOwnedBy(Component* owner) {
    StopAll(owner);
    CancelInvokes(owner);
    // The cancelled invocations are skipped until the next sweep of a frame phase compacts
    // them: compacting here, once per component of an unloading scene, is what made it
    // quadratic.
    SweepRoutines();
}

void Scheduler::MoveTimesBack(double seconds) {
    for (Slot& slot : slots)
        if (slot.inUse && slot.kind == WaitKind::Seconds) slot.wakeTime -= seconds;
    for (Invocation& invocation : invocations)
        if (invocation.alive) invocation.nextTime -= seconds;
}

} // namespace engine
