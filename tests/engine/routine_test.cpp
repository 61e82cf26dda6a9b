// Routines and timed invocations: the semantics the game's timing rests on, and the
// lifetimes that must hold whatever order things are torn down in (run these under ASan).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60.0;

// Where Note writes, or null to drop notes. Whoever sets it must clear it before the vector goes
// away, since components and routines reach it without owning it.
std::vector<std::string>* journal = nullptr;
void Note(std::string s) {
    if (journal) journal->push_back(std::move(s));
}

// Holds one small routine for each behaviour under test. Tags and names are taken by value,
// because a coroutine copies such parameters into its own frame and they stay valid after the
// caller's temporaries are gone.
class Probe : public ComponentOf<Probe> {
public:
    const char* TypeName() const override { return "Probe"; }
    int ticks = 0;
    void Tick() { ++ticks; Note("tick"); }
    void Other() { Note("other"); }

    Routine WaitThenNote(float seconds, std::string tag) {
        Note(tag + ":begin");
        co_await WaitForSeconds(seconds);
        Note(tag + ":end");
    }
    // Notes before it waits, so a routine that has lived through n frames has n + 1 notes: one
    // from the start and one from each frame.
    Routine EveryFrame(std::string tag) {
        for (;;) {
            Note(tag);
            co_await NextFrame();
        }
    }
    Routine EndOfFrameOnce(std::string tag) {
        co_await WaitForEndOfFrame();
        Note(tag);
    }
    Routine StopsByName(std::string victim) {
        co_await NextFrame();
        StopCoroutine(victim);
        Note("stopped " + victim);
    }
    // The handle is read through the pointer after the wait, so it must still exist in the next
    // frame.
    Routine StopsHandle(RoutineHandle* victim) {
        co_await NextFrame();
        StopCoroutine(*victim);
        Note("stopped handle");
    }
    // Asks for its own stop while it is running. Its frame cannot be destroyed under the running
    // code, so the stop takes effect at the next co_await.
    Routine StopsItself() {
        Note("self:a");
        StopCoroutine("self");
        Note("self:b");  // the rest of this part still runs
        co_await NextFrame();
        Note("self:never");
    }
    // Waits once more after requesting the destruction, which gives the engine the chance to end
    // the routine while it is suspended.
    Routine DestroysOwnerThenWaits(GameObject* owner) {
        co_await NextFrame();
        Destroy(owner);
        Note("destroy requested");
        co_await NextFrame();
        Note("after destroy");  // must never run
    }
    // Separates the two waits around a requested load: the end of the current frame still belongs
    // to the old scene and resumes, while the next frame belongs to the new one.
    Routine LoadsScene(int index) {
        co_await NextFrame();
        SceneManager::LoadScene(index);
        Note("load requested");
        co_await WaitForEndOfFrame();
        Note("end of frame before load");
        co_await NextFrame();
        Note("never after load");
    }
    // The note after StartCoroutine shows whether the child's first part ran inside that call or
    // later.
    Routine StartsChild() {
        Note("parent:begin");
        StartCoroutine(WaitThenNote(0, "child"));
        Note("parent:after start");
        co_return;
    }
};

// Records the phases of a frame.
class PhaseProbe : public ComponentOf<PhaseProbe> {
public:
    const char* TypeName() const override { return "PhaseProbe"; }
    void Awake() override { Note("awake"); }
    // Schedules before it starts the routine. Both begin in frame 1, yet the call with zero delay
    // is not due until frame 2.
    void Start() override {
        Note("start");
        InvokeRepeating("Invoked", &PhaseProbe::Invoked, 0, 1);
        StartCoroutine(Waits());
    }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void Invoked() { Note("invoke"); }
    // Each pass crosses one frame boundary and then waits for that same frame's end, so the two
    // passes fill frames 2 and 3.
    Routine Waits() {
        Note("routine:first part");
        for (int i = 0; i < 2; ++i) {
            co_await NextFrame();
            Note("routine:next frame");
            co_await WaitForEndOfFrame();
            Note("routine:end of frame");
        }
    }
};

// An engine with a scene holding one Probe and an empty scene to switch to. The members' order
// matters: notes is declared before engine and so outlives it.
struct World {
    std::vector<std::string> notes;
    Engine engine;
    GameObject* object = nullptr;
    Probe* probe = nullptr;
    World() {
        journal = &notes;
        // The builder captures this, so a World must stay where it was constructed. It fills in
        // object and probe when scene 0 is loaded, and these are raw pointers that must not be
        // used once that scene or object is gone.
        engine.RegisterScene(0, "A", [this](Scene& s) {
            object = s.CreateObject("Probe");
            probe = object->AddComponent<Probe>();
        });
        engine.RegisterScene(1, "B", [](Scene& s) { s.CreateObject("Empty"); });
        engine.LoadScene(0);
    }
    // Runs before the members are destroyed, so whatever is noted while the engine comes down is
    // dropped.
    ~World() { journal = nullptr; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    int Count(const std::string& s) const { return static_cast<int>(std::count(notes.begin(), notes.end(), s)); }
};

TEST(Routine, FirstPartRunsAtOnceAndSecondsCountScaledTime) {
    World w;
    w.probe->StartCoroutine(w.probe->WaitThenNote(0.2f, "w"));
    EXPECT_EQ(w.notes, (std::vector<std::string>{"w:begin"}));
    w.Frames(11);
    EXPECT_EQ(w.Count("w:end"), 0) << "0.183 s have passed";
    // 0.2f is slightly more than 0.2, so an exact comparison with twelve double steps would slip
    // to a thirteenth frame. The wait has to absorb that rounding.
    w.Frames(1);
    EXPECT_EQ(w.Count("w:end"), 1) << "twelve frames of 1/60 s are 0.2 s";
}

TEST(Routine, TimeScaleZeroFreezesSecondsButNotFrames) {
    World w;
    w.engine.timeScale = 0;
    w.probe->StartCoroutine(w.probe->WaitThenNote(0.1f, "w"));
    w.probe->StartCoroutine(w.probe->EveryFrame("f"));
    w.probe->StartCoroutine(w.probe->EndOfFrameOnce("e"));
    w.Frames(600);
    EXPECT_EQ(w.Count("w:end"), 0);
    // One note at the start and one from each of the 600 frames, although no scaled time has
    // passed.
    EXPECT_EQ(w.Count("f"), 601);
    EXPECT_EQ(w.Count("e"), 1);
    w.engine.timeScale = 1;
    // Six frames of 1/60 s make up the 0.1 s, none of which was used up while time stood still.
    w.Frames(6);
    EXPECT_EQ(w.Count("w:end"), 1);
}

TEST(Routine, StopByNameStopsEveryRoutineOfThatNameOnly) {
    World w;
    w.probe->StartCoroutine("loop", w.probe->EveryFrame("a"));
    w.probe->StartCoroutine("loop", w.probe->EveryFrame("b"));
    RoutineHandle kept = w.probe->StartCoroutine(w.probe->EveryFrame("c"));
    w.probe->StartCoroutine(w.probe->StopsByName("loop"));
    w.Frames(3);
    // Both began waiting before the stopper did, so they run once more in frame 1.
    EXPECT_EQ(w.Count("a"), 2);
    EXPECT_EQ(w.Count("b"), 2);
    // One note at the start plus three frames. The two stopped loops have one at the start and one
    // from frame 1.
    EXPECT_EQ(w.Count("c"), 4) << "a routine kept by handle is not stopped by a name";
    EXPECT_TRUE(w.engine.scheduler().IsRunning(kept));
}

TEST(Routine, StopByHandleStopsThatOneAndNeverANamedOne) {
    World w;
    // Static, so that the address kept in the stopper's frame stays valid for as long as that
    // frame exists.
    static RoutineHandle victim;
    victim = w.probe->StartCoroutine(w.probe->EveryFrame("h"));
    w.probe->StartCoroutine("named", w.probe->EveryFrame("n"));
    w.probe->StartCoroutine(w.probe->StopsHandle(&victim));
    w.Frames(3);
    EXPECT_EQ(w.Count("h"), 2);
    EXPECT_EQ(w.Count("n"), 4);
    // A stale handle (its slot reused) is harmless.
    w.probe->StopCoroutine(victim);
    w.Frames(1);
    EXPECT_EQ(w.Count("n"), 5);
}

TEST(Routine, StoppingItselfEndsAtItsNextWait) {
    World w;
    w.probe->StartCoroutine("self", w.probe->StopsItself());
    w.Frames(3);
    EXPECT_EQ(w.Count("self:a"), 1);
    EXPECT_EQ(w.Count("self:b"), 1);
    EXPECT_EQ(w.Count("self:never"), 0);
    // The stopped routine must also be released, not merely left without a further resume.
    EXPECT_EQ(w.engine.scheduler().LiveRoutines(), 0);
}

TEST(Routine, AChildStartedInsideRunsItsFirstPartInline) {
    World w;
    w.probe->StartCoroutine(w.probe->StartsChild());
    EXPECT_EQ(w.notes, (std::vector<std::string>{"parent:begin", "child:begin", "parent:after start"}));
    w.Frames(1);
    EXPECT_EQ(w.Count("child:end"), 1) << "a zero wait resumes in the next frame";
}

TEST(Routine, DestroyingTheOwnerMidWaitEndsItsRoutines) {
    World w;
    w.probe->StartCoroutine(w.probe->DestroysOwnerThenWaits(w.object));
    // Three things hang on the owner at once: the routine that asks for its end, one with seconds
    // still to wait, and a repeating call. All must go with it.
    w.probe->StartCoroutine(w.probe->WaitThenNote(5, "long"));
    w.probe->InvokeRepeating("Tick", &Probe::Tick, 0, 0.1f);
    // Taken while the object is alive. After the frames below w.object may dangle, and the weak
    // reference can still be asked.
    Weak<GameObject> gone(w.object);
    w.Frames(5);
    EXPECT_FALSE(gone);
    EXPECT_EQ(w.Count("after destroy"), 0);
    EXPECT_EQ(w.engine.scheduler().LiveRoutines(), 0);
    EXPECT_EQ(w.engine.scheduler().LiveInvocations(), 0);
}

TEST(Routine, HidingTheObjectStopsItsRoutinesButNotItsInvocations) {
    World w;
    w.probe->StartCoroutine(w.probe->EveryFrame("f"));
    w.probe->InvokeRepeating("Tick", &Probe::Tick, 0, kDt);
    w.Frames(2);
    w.object->SetActive(false);
    w.Frames(3);
    // One note at the start and two from the visible frames; the three hidden frames add none.
    EXPECT_EQ(w.Count("f"), 3);
    // One call a frame would give five. Two frames were visible, so reaching four already needs
    // calls made while the object was hidden.
    EXPECT_GE(w.probe->ticks, 4);
}

TEST(Routine, LoadingASceneFromInsideARoutineEndsAtTheEndOfThatFrame) {
    World w;
    w.probe->StartCoroutine(w.probe->LoadsScene(1));
    w.probe->StartCoroutine(w.probe->WaitThenNote(0.5f, "pending"));
    w.probe->Invoke("Tick", &Probe::Tick, 0.5f);
    w.Frames(1);
    // The switch is complete when Step returns. From here on w.probe belonged to the old scene, so
    // the checks below read the journal and the scheduler instead.
    EXPECT_EQ(w.engine.ActiveScene()->name, "B");
    EXPECT_EQ(w.Count("load requested"), 1);
    EXPECT_EQ(w.Count("end of frame before load"), 1);
    // Sixty frames are one second, well past the 0.5 s at which the pending routine and the call
    // would have been due.
    w.Frames(60);
    EXPECT_EQ(w.Count("never after load"), 0);
    EXPECT_EQ(w.Count("pending:end"), 0);
    EXPECT_EQ(w.Count("tick"), 0);
    EXPECT_EQ(w.engine.scheduler().LiveRoutines(), 0);
    EXPECT_EQ(w.engine.scheduler().LiveInvocations(), 0);
}

TEST(Routine, TearingDownTheEngineWithSuspendedRoutinesFreesThem) {
    World w;
    // No frame is stepped, so both kinds of wait are still suspended when World goes out of scope.
    for (int i = 0; i < 10; ++i) {
        w.probe->StartCoroutine(w.probe->WaitThenNote(100, "x"));
        w.probe->StartCoroutine(w.probe->EndOfFrameOnce("y"));
    }
    // ASan reports a leak or a use after free if the frames are mishandled.
}

TEST(Invocation, RepeatingWithDelayZeroFirstCallsInTheNextFrame) {
    World w;
    w.probe->InvokeRepeating("Tick", &Probe::Tick, 0, 1);
    EXPECT_EQ(w.probe->ticks, 0);
    w.Frames(1);
    EXPECT_EQ(w.probe->ticks, 1);
    // Brings the count to frame 59, at 0.983 s. The second call falls in frame 60; counted from
    // the first call it would be frame 61.
    w.Frames(58);
    EXPECT_EQ(w.probe->ticks, 1);
    w.Frames(1);
    EXPECT_EQ(w.probe->ticks, 2) << "periods count from the scheduling, at t = 1.0";
    w.Frames(60);
    EXPECT_EQ(w.probe->ticks, 3);
}

TEST(Invocation, SameNameTwiceGivesTwoSchedulesAndCancelRemovesBoth) {
    World w;
    w.probe->InvokeRepeating("Tick", &Probe::Tick, 0, 1);
    w.probe->InvokeRepeating("Tick", &Probe::Tick, 0, 1);
    w.probe->Invoke("Other", &Probe::Other, 0.5f);
    w.Frames(1);
    EXPECT_EQ(w.probe->ticks, 2);
    EXPECT_TRUE(w.probe->IsInvoking("Tick"));
    // Must remove both schedules of that name and leave the other alone, whose 0.5 s end at frame
    // 30, within the frames that follow.
    w.probe->CancelInvoke("Tick");
    EXPECT_FALSE(w.probe->IsInvoking("Tick"));
    EXPECT_TRUE(w.probe->IsInvoking("Other"));
    w.Frames(120);
    EXPECT_EQ(w.probe->ticks, 2);
    EXPECT_EQ(w.Count("other"), 1);
}

TEST(Invocation, OnceAfterADelayOnScaledTime) {
    World w;
    w.probe->Invoke("Tick", &Probe::Tick, 1.0f);
    w.Frames(30);
    w.engine.timeScale = 0;
    w.Frames(300);
    w.engine.timeScale = 1;
    // 30 + 29 scaled frames come to 0.983 s, just short of the delay, and the 300 frozen ones add
    // nothing. The sixtieth completes the second.
    w.Frames(29);
    EXPECT_EQ(w.probe->ticks, 0);
    w.Frames(1);
    EXPECT_EQ(w.probe->ticks, 1);
    w.Frames(120);
    EXPECT_EQ(w.probe->ticks, 1);
}

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
    std::vector<std::string> notes;
    // The engine lives in the inner block and is torn down while the journal is still set, so a
    // stray note from teardown would show up in the comparison.
    journal = &notes;
    {
        Engine engine;
        engine.RegisterScene(0, "A", [](Scene& s) { s.CreateObject("P")->AddComponent<PhaseProbe>(); });
        engine.onRender = [] { Note("render"); };
        engine.LoadScene(0);
        // Queued ahead of the first and second steps but not the third, which is why frame 3 has
        // no input. The invocation appears once because three frames do not reach its period of
        // one second.
        engine.QueueAction([] { Note("input"); });
        engine.Step(kDt);
        engine.QueueAction([] { Note("input"); });
        engine.Step(kDt);
        engine.Step(kDt);
    }
    journal = nullptr;
    std::vector<std::string> expected = {
        "awake",
        // frame 1, the scene's first: start (which schedules and starts), then the input that was
        // waiting (it never reaches a component before its Start), update, late, render
        "start", "routine:first part", "input", "update", "late", "render",
        // frame 2: input first; the invocation scheduled in frame 1 fires, then the routine; end
        // of frame after render
        "input", "update", "invoke", "routine:next frame", "late", "render", "routine:end of frame",
        // frame 3
        "update", "routine:next frame", "late", "render", "routine:end of frame",
    };
    EXPECT_EQ(notes, expected);
}

} // namespace
