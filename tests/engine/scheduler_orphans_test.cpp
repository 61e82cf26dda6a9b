// Routines and timed invocations never outlive their owner: whatever a component does as it is
// torn down, nothing is left in the scheduler for a dead component (run these under ASan).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

using namespace engine;

namespace {

int resumed = 0;
int invoked = 0;

class Target : public ComponentOf<Target> {
public:
    const char* TypeName() const override { return "Target"; }
    void Poke() { ++invoked; }
    Routine Forever() {
        for (;;) {
            ++resumed;
            co_await NextFrame();
        }
    }
};

// When it is destroyed, hands work to another component that may already be on its way out.
class Heir : public ComponentOf<Heir> {
public:
    const char* TypeName() const override { return "Heir"; }
    Weak<Target> target;
    void OnDestroy() override {
        if (Target* t = target.Get()) {
            t->StartCoroutine(t->Forever());
            t->Invoke("Poke", &Target::Poke, 0.0f);
        }
    }
};

Routine Idle() {
    for (;;) co_await NextFrame();
}

struct Fixture {
    Engine engine;
    Fixture() {
        resumed = invoked = 0;
        // Scene 0: the target's object comes first in the scene, so it is torn down first.
        engine.RegisterScene(0, "Handover", [](Scene& scene) {
            Target* target = scene.CreateObject("First")->AddComponent<Target>();
            scene.CreateObject("Second")->AddComponent<Heir>()->target = target;
        });
        // Scene 1: a child hands work to its parent as the parent's object is destroyed.
        engine.RegisterScene(1, "Nested", [](Scene& scene) {
            GameObject* parent = scene.CreateObject("Parent");
            Target* target = parent->AddComponent<Target>();
            parent->AddChild("Child")->AddComponent<Heir>()->target = target;
        });
        engine.RegisterScene(2, "Empty", [](Scene&) {});
    }
};

TEST(SchedulerOrphans, WorkHandedToAnUnloadedComponentDiesWithTheScene) {
    Fixture f;
    f.engine.LoadScene(0);
    f.engine.Step(1.0 / 60);
    f.engine.LoadScene(2);  // no frame is running: unloads at once
    EXPECT_EQ(f.engine.scheduler().OrphanCount(), 0);
    EXPECT_EQ(f.engine.scheduler().LiveRoutines(), 0);
    EXPECT_EQ(f.engine.scheduler().LiveInvocations(), 0);
    for (int i = 0; i < 3; ++i) f.engine.Step(1.0 / 60);
    EXPECT_EQ(resumed, 0 + 1) << "only the first part, run at once when it was started";
    EXPECT_EQ(invoked, 0);
}

TEST(SchedulerOrphans, WorkHandedToADestroyedParentDiesWithIt) {
    Fixture f;
    f.engine.LoadScene(1);
    f.engine.Step(1.0 / 60);
    Destroy(f.engine.ActiveScene()->Find("Parent"));
    f.engine.Step(1.0 / 60);  // the destroy is carried out at the end of this frame
    EXPECT_EQ(f.engine.scheduler().OrphanCount(), 0);
    EXPECT_EQ(f.engine.scheduler().LiveRoutines(), 0);
    EXPECT_EQ(f.engine.scheduler().LiveInvocations(), 0);
    const int before = resumed;
    for (int i = 0; i < 3; ++i) f.engine.Step(1.0 / 60);
    EXPECT_EQ(resumed, before);
    EXPECT_EQ(invoked, 0);
}

TEST(SchedulerOrphans, CountsWorkWhoseOwnerDiedWithoutBeingUnloaded) {
    SchedulerClock clock;
    Scheduler scheduler(clock);
    auto owner = std::make_unique<Target>();
    auto other = std::make_unique<Target>();
    scheduler.Start(owner.get(), "Idle", true, Idle());
    scheduler.Start(other.get(), {}, false, Idle());
    scheduler.ScheduleInvoke(owner.get(), "Poke", {}, 1.0f, -1.0f);
    EXPECT_EQ(scheduler.OrphanCount(), 0);
    owner.reset();  // gone behind the scheduler's back
    EXPECT_EQ(scheduler.OrphanCount(), 2);
    scheduler.StopName(nullptr, "none");  // unrelated stops change nothing
    EXPECT_EQ(scheduler.OrphanCount(), 2);
}

} // namespace
