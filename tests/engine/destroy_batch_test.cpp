// Ending many things at once: each owner's routines and invocations stay its own through reused
// slots and compaction (so that ending one component's work touches only its own), and a frame
// that destroys many siblings shows each OnDestroy the list as if each earlier one had been
// erased on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60.0;

std::vector<std::string> notes;

class Worker : public ComponentOf<Worker> {
public:
    const char* TypeName() const override { return "Worker"; }
    void Tick() { notes.push_back(gameObject().name + ":tick"); }
    void Other() { notes.push_back(gameObject().name + ":other"); }
    Routine EveryFrame(std::string tag) {
        for (;;) {
            notes.push_back(tag);
            co_await NextFrame();
        }
    }
};

int Count(const std::string& note) { return static_cast<int>(std::count(notes.begin(), notes.end(), note)); }

TEST(OwnedWork, EachOwnersRoutinesAndInvocationsStayItsOwn) {
    notes.clear();
    Engine engine;
    Worker *a = nullptr, *b = nullptr;
    engine.RegisterScene(0, "S", [&](Scene& s) {
        a = s.CreateObject("A")->AddComponent<Worker>();
        b = s.CreateObject("B")->AddComponent<Worker>();
    });
    engine.LoadScene(0);
    Scheduler& scheduler = engine.scheduler();
    a->StartCoroutine(a->EveryFrame("a2"));
    a->StartCoroutine("r", a->EveryFrame("a1"));  // A's newest
    b->StartCoroutine("r", b->EveryFrame("b1"));
    a->InvokeRepeating("Tick", &Worker::Tick, 0, 1);
    b->Invoke("Tick", &Worker::Tick, 0.5f);
    b->InvokeRepeating("Other", &Worker::Other, 0, 1);
    engine.Step(kDt);

    // A's newest routine is freed and B's next one takes its slot: it is B's alone.
    a->StopCoroutine("r");
    engine.Step(kDt);
    b->StartCoroutine("r", b->EveryFrame("b2"));
    EXPECT_EQ(scheduler.CountRunning(a, "r"), 0);
    EXPECT_EQ(scheduler.CountRunning(b, "r"), 2);
    EXPECT_EQ(scheduler.LiveRoutines(), 3);
    a->StopAllCoroutines();
    a->CancelInvoke();
    EXPECT_FALSE(a->IsInvoking("Tick"));
    EXPECT_TRUE(b->IsInvoking("Tick"));
    EXPECT_TRUE(b->IsInvoking("Other"));

    notes.clear();
    for (int i = 0; i < 60; ++i) engine.Step(kDt);  // B's one-off call ends: the list is compacted
    EXPECT_EQ(Count("b1"), 60);
    EXPECT_EQ(Count("b2"), 60);
    EXPECT_EQ(Count("a1") + Count("a2") + Count("A:tick"), 0);
    EXPECT_EQ(Count("B:tick"), 1);
    EXPECT_EQ(Count("B:other"), 1);
    EXPECT_FALSE(b->IsInvoking("Tick"));
    b->CancelInvoke("Other");
    EXPECT_FALSE(b->IsInvoking("Other"));
    b->StopCoroutine("r");
    EXPECT_EQ(scheduler.CountRunning(b, "r"), 0);
    engine.Step(kDt);
    EXPECT_EQ(scheduler.LiveRoutines(), 0);
    EXPECT_EQ(scheduler.LiveInvocations(), 0);
}

// Notes, as its object is destroyed, the names of its siblings (itself included).
class SiblingWatcher : public ComponentOf<SiblingWatcher> {
public:
    const char* TypeName() const override { return "SiblingWatcher"; }
    void OnDestroy() override {
        const Transform* parent = transform().parent();
        if (!parent) return;
        std::string seen = gameObject().name + " sees";
        for (int i = 0; i < parent->childCount(); ++i) seen += " " + parent->GetChild(i)->gameObject().name;
        notes.push_back(seen);
        // One destroy asks for another: it comes in the same frame, after this batch.
        if (gameObject().name == "D") Destroy(&parent->Find("F")->gameObject());
    }
};

TEST(OwnedWork, EachDestroyOfAFrameSeesTheSiblingsDestroyedBeforeItGone) {
    notes.clear();
    Engine engine;
    GameObject* root = nullptr;
    engine.RegisterScene(0, "S", [&](Scene& s) {
        root = s.CreateObject("Root");
        for (const char* name : {"A", "B", "C", "D", "E", "F", "G"}) root->AddChild(name)->AddComponent<SiblingWatcher>();
    });
    engine.LoadScene(0);
    engine.Step(kDt);
    for (const char* name : {"B", "D", "E", "A"}) Destroy(root->Find(name));
    engine.Step(kDt);
    ASSERT_EQ(notes, (std::vector<std::string>{"B sees A B C D E F G", "D sees A C D E F G", "E sees A C E F G",
                                               "A sees A C F G", "F sees C F G"}));
    std::vector<std::string> left;
    for (const auto& child : root->children()) left.push_back(child->name);
    EXPECT_EQ(left, (std::vector<std::string>{"C", "G"}));
    // The ones left still know where they stand: moving and destroying them finds them.
    root->Find("G")->SetParent(nullptr);
    EXPECT_EQ(engine.ActiveScene()->roots().back()->name, "G");
    Destroy(root->Find("C"));
    engine.Step(kDt);
    EXPECT_EQ(root->children().size(), 0u);
    EXPECT_EQ(engine.ActiveScene()->roots().size(), 2u);
}

} // namespace
