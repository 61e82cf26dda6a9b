// The composable waits of routines: waiting until a test holds, ending when one holds, awaiting
// another routine (a child, or one started elsewhere) and names written once. Run under ASan:
// the predicates live in the waiting frames and the children's lifetimes follow their parents'.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60.0;
// The unnamed namespace gives this file its own journal, Note, kDt and World, so the same names in
// another test file do not clash when both are linked together.
std::vector<std::string>* journal = nullptr;
void Note(std::string s) {
    if (journal) journal->push_back(std::move(s));
}

// Notes its own end: shows that a stopped routine's locals are destroyed.
struct Witness {
    std::string tag;
    explicit Witness(std::string t) : tag(std::move(t)) {}
    ~Witness() { Note(tag + ":gone"); }
};

// A name as a constant, so that starting and stopping can share one spelling checked by the
// compiler.
constexpr RoutineName kNamed{"Named"};

class Waiter : public ComponentOf<Waiter> {
public:
    const char* TypeName() const override { return "Waiter"; }
    bool open = false;
    bool over = false;
    bool Over() const { return over; }

    Routine UntilOpen() {
        Note("until:begin");
        // The predicate is a local and so lives in the coroutine frame, which exists until the
        // wait has ended.
        const auto isOpen = [this] { return open; };
        co_await WaitUntil(isOpen);
        Note("until:open");
    }
    // The witness is built before the cancel test is armed, so its note appears however the
    // endless loop is brought to an end.
    Routine CancelledWhenOver(std::string tag) {
        Witness witness(tag);
        co_await CancelIf<&Waiter::Over>(this);
        Note(tag + ":armed");
        for (;;) {
            co_await WaitForSeconds(0.1f);
            Note(tag + ":tick");
        }
    }
    // Suspends once for each of the given frames, so a child of 3 started before frame 1 ends in
    // frame 3; with 0 it would end in its first part.
    Routine Child(std::string tag, int frames) {
        Witness witness(tag);
        Note(tag + ":begin");
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        Note(tag + ":end");
    }
    Routine Parent() {
        Note("parent:begin");
        co_await Child("child", 3);
        Note("parent:after child");
    }
    // Each level awaits the one below, so depth d keeps d + 1 routines alive until the bottom one
    // has had its frame.
    Routine Chain(int depth) {
        if (depth == 0) {
            co_await NextFrame();
            Note("chain:bottom");
            co_return;
        }
        co_await Chain(depth - 1);
    }
    Routine WaitsFor(RoutineHandle other) {
        co_await WaitFor(other);
        Note("waited");
    }
    // Waits before it notes, so it leaves nothing at the start and one note for each frame it is
    // resumed in.
    Routine Forever(std::string tag) {
        for (;;) {
            co_await NextFrame();
            Note(tag);
        }
    }
};

struct World {
    std::vector<std::string> notes;
    Engine engine;
    Waiter* waiter = nullptr;
    World() {
        journal = &notes;
        // The builder stores the component through this, so World must not be moved, and waiter is
        // valid as long as scene 0 is.
        engine.RegisterScene(0, "A", [this](Scene& s) { waiter = s.CreateObject("Waiter")->AddComponent<Waiter>(); });
        engine.LoadScene(0);
    }
    ~World() { journal = nullptr; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    int Count(const std::string& s) const { return static_cast<int>(std::count(notes.begin(), notes.end(), s)); }
    // Position of the first matching note, or -1 when there is none; used to compare the order of
    // two notes.
    int At(const std::string& s) const {
        auto it = std::find(notes.begin(), notes.end(), s);
        return it == notes.end() ? -1 : static_cast<int>(it - notes.begin());
    }
};

TEST(RoutineWaits, WaitUntilResumesAtTheFirstStepWhereItsTestHolds) {
    World w;
    w.waiter->open = true;  // already true: it still waits for the next frame's step
    w.waiter->StartCoroutine(w.waiter->UntilOpen());
    EXPECT_EQ(w.Count("until:open"), 0);
    // Closed again before any frame has run: the value at the start must not count, since the test
    // is read at the steps.
    w.waiter->open = false;
    w.Frames(5);
    EXPECT_EQ(w.Count("until:open"), 0);
    w.waiter->open = true;
    w.Frames(1);
    EXPECT_EQ(w.Count("until:open"), 1);
    w.Frames(3);
    EXPECT_EQ(w.Count("until:open"), 1);
    EXPECT_EQ(w.engine.scheduler().LiveRoutines(), 0);
}

TEST(RoutineWaits, CancelIfEndsTheRoutineMidWaitAndItsLocalsGo) {
    World w;
    w.waiter->StartCoroutine(w.waiter->CancelledWhenOver("c"));
    EXPECT_EQ(w.Count("c:armed"), 1) << "arming does not suspend";
    w.Frames(7);  // 0.117 s: one tick
    EXPECT_EQ(w.Count("c:tick"), 1);
    // The first tick came at 0.1 s, in frame 6, and the next would be due in frame 12. Frame 8
    // ends the routine without waiting for that.
    w.waiter->over = true;
    w.Frames(1);
    EXPECT_EQ(w.Count("c:gone"), 1) << "ended at the next step, halfway through its wait";
    w.Frames(20);
    EXPECT_EQ(w.Count("c:tick"), 1);
    EXPECT_EQ(w.engine.scheduler().LiveRoutines(), 0);
}

TEST(RoutineWaits, AnAwaitedChildRunsAtOnceAndThenHandsBack) {
    World w;
    w.waiter->StartCoroutine(w.waiter->Parent());
    EXPECT_EQ(w.notes, (std::vector<std::string>{"parent:begin", "child:begin"})) << "its first part runs at once";
    w.Frames(3);
    EXPECT_EQ(w.Count("child:end"), 1);
    EXPECT_EQ(w.Count("parent:after child"), 0) << "the parent resumes at the next step";
    w.Frames(1);
    EXPECT_EQ(w.Count("parent:after child"), 1);
    // The child's locals are destroyed before the parent goes on, so a parent can rely on whatever
    // its child releases when it ends.
    EXPECT_LT(w.At("child:gone"), w.At("parent:after child"));
    EXPECT_EQ(w.engine.scheduler().LiveRoutines(), 0);
}

TEST(RoutineWaits, StoppingTheParentStopsItsChild) {
    World w;
    const RoutineHandle parent = w.waiter->StartCoroutine(w.waiter->Parent());
    w.Frames(1);
    // Parent and child count as two routines even though the parent is merely waiting.
    EXPECT_EQ(w.engine.scheduler().LiveRoutines(), 2);
    w.waiter->StopCoroutine(parent);
    w.Frames(5);
    // The witness went without the child reaching its last line, so the child was destroyed in
    // mid-wait and did not run to its end.
    EXPECT_EQ(w.Count("child:gone"), 1);
    EXPECT_EQ(w.Count("child:end"), 0);
    EXPECT_EQ(w.Count("parent:after child"), 0);
    EXPECT_EQ(w.engine.scheduler().LiveRoutines(), 0);
}

TEST(RoutineWaits, ALongChainOfChildrenUnwindsOneStepAtATime) {
    World w;
    constexpr int kDepth = 200;
    w.waiter->StartCoroutine(w.waiter->Chain(kDepth));
    // All levels start inside the one call, each running at once up to the await of the next, so
    // 201 are alive before a frame has passed.
    EXPECT_EQ(w.engine.scheduler().LiveRoutines(), kDepth + 1);
    w.Frames(1);
    EXPECT_EQ(w.Count("chain:bottom"), 1);
    // The bottom ended in frame 1, leaving 200 levels above it. At one level a step that takes 200
    // frames, so this leaves one to spare.
    w.Frames(kDepth + 1);
    EXPECT_EQ(w.engine.scheduler().LiveRoutines(), 0);
}

TEST(RoutineWaits, WaitForFollowsARoutineStartedElsewhere) {
    World w;
    const RoutineHandle child = w.waiter->StartCoroutine(w.waiter->Child("other", 2));
    w.waiter->StartCoroutine(w.waiter->WaitsFor(child));
    // The child ends in frame 2 and its waiter goes on in frame 3, the same one-step gap as
    // between an awaited child and its parent.
    w.Frames(2);
    EXPECT_EQ(w.Count("waited"), 0);
    w.Frames(1);
    EXPECT_EQ(w.Count("waited"), 1);
    // Stopped, it counts as ended; one already over lets it go at the next step, no handle at once.
    const RoutineHandle forever = w.waiter->StartCoroutine(w.waiter->Forever("f"));
    w.waiter->StartCoroutine(w.waiter->WaitsFor(forever));
    w.waiter->StopCoroutine(forever);
    w.Frames(1);
    EXPECT_EQ(w.Count("waited"), 2);
    w.waiter->StartCoroutine(w.waiter->WaitsFor(child));
    w.Frames(1);
    EXPECT_EQ(w.Count("waited"), 3);
    // An empty handle names nothing to wait for, so the routine runs to its end inside
    // StartCoroutine and the count rises without a frame.
    w.waiter->StartCoroutine(w.waiter->WaitsFor(RoutineHandle{}));
    EXPECT_EQ(w.Count("waited"), 4);
}

TEST(RoutineWaits, ATypedNameStartsAndStopsAsItsTextDoes) {
    World w;
    w.waiter->StartCoroutine(kNamed, w.waiter->Forever("n1"));
    w.waiter->StartCoroutine("Named", w.waiter->Forever("n2"));
    w.Frames(1);
    // The text finds the routine started with the constant too, so both spellings lead to the same
    // name.
    EXPECT_EQ(w.engine.scheduler().CountRunning(w.waiter, "Named"), 2);
    w.waiter->StopCoroutine(kNamed);
    w.Frames(2);
    // One note each from the first frame and none from the two after the stop.
    EXPECT_EQ(w.Count("n1") + w.Count("n2"), 2);
    EXPECT_EQ(w.engine.scheduler().LiveRoutines(), 0);
}

} // namespace
