// A meter that is up draws only while it tells the player something: that farting now fills
// it (its owner watches), or how much its owner has seen. Read from what the scene walk lists
// for the frame, as a front end would draw it.
#include <algorithm>
#include <string>
#include <vector>

#include "onlookers_fixture.h"
#include "../view/no_pictures.h"

namespace {

using LC = LevelController;

// A level whose frames are walked as the window walks them.
struct Drawn {
    LevelFixture f;
    view::SceneWalk walk;
    NoPictures pictures;
    explicit Drawn(int level) : f(level) {
        f.engine.onRender = [this] { walk.Build(f.engine, pictures); };
    }
    bool Draws(const Onlooker& who) const {
        const auto& items = walk.Last().items;
        return std::any_of(items.begin(), items.end(), [&](const view::DrawItem& item) {
            return item.kind == view::DrawItem::Kind::Slider && item.object == &who.meter->gameObject();
        });
    }
    static bool Up(const Onlooker& who) { return who.meter->gameObject().activeInHierarchy(); }
};

// The watch window: the empty meter warns while he watches, and goes as the window closes,
// though it stays up while his head turns back.
TEST(MeterShows, AnEmptyMeterWhileItsOwnerWatchesAndNotAsHisWatchEnds) {
    Drawn d(1);
    Calm(d.f);
    LC& c = d.f.c();
    c.moveRandomHeadCoroutine = c.StartCoroutine(c.MoveRandomHead(0));
    const double began = d.f.now();
    d.f.RunUntil(began + 0.6);
    const Onlooker& watcher = c.onlookers[static_cast<size_t>(c.customerIndex)];
    ASSERT_TRUE(c.customerWatching);
    EXPECT_TRUE(d.Draws(watcher));
    d.f.RunUntil(began + 3.2);
    ASSERT_FALSE(c.customerWatching);
    EXPECT_TRUE(Drawn::Up(watcher)) << "up until his head has turned back";
    EXPECT_FALSE(d.Draws(watcher));
}

// The bird's calming puts every meter up; only the one with something to drain draws, until
// it is empty.
TEST(MeterShows, WhileTheBirdCalmsOnlyAMeterWithSomethingToDrain) {
    Drawn d(3);
    Calm(d.f);
    LC& c = d.f.c();
    c.onlookers[3].watchTimer = 0.6f;
    c.onlookers[3].meter->SetValue(0.6f / c.requiredHoldTime);
    c.customerWatching = false;
    c.decreaseSusBarStarted = true;
    c.StartCoroutine(c.StartDecreasingSuspicionSlider());
    const double began = d.f.now();
    d.f.RunUntil(began + 0.5);
    for (size_t i = 0; i < c.onlookers.size(); ++i) {
        SCOPED_TRACE("onlooker " + std::to_string(i));
        EXPECT_TRUE(Drawn::Up(c.onlookers[i]));
        EXPECT_EQ(d.Draws(c.onlookers[i]), i == 3);
    }
    RunUntilTrue(d.f, [&] { return c.onlookers[3].watchTimer == 0; }, 3);
    EXPECT_FALSE(d.Draws(c.onlookers[3]));
}

// Once the play is over nothing fills: the supervisor's empty meter goes, though he still
// watches; the full meter of a bust stays, the point of it.
TEST(MeterShows, AfterTheEndOnlyAMeterThatHoldsSomething) {
    {
        Drawn d(4);
        d.f.RunUntil(1.0);
        LC& c = d.f.c();
        ASSERT_TRUE(c.customerWatching);
        EXPECT_TRUE(d.Draws(c.onlookers[0])) << "he watches from the start";
        c.GameOver();
        d.f.Frames(1);
        EXPECT_TRUE(Drawn::Up(c.onlookers[0]));
        EXPECT_FALSE(d.Draws(c.onlookers[0]));
    }
    {
        Drawn d(4);
        d.f.RunUntil(1.0);
        d.f.Down("PushBtn");
        LC& c = d.f.c();
        RunUntilTrue(d.f, [&] { return c.gameOver; }, 3);
        d.f.RunFor(1);
        EXPECT_EQ(c.onlookers[0].meter->value(), 1);
        EXPECT_TRUE(d.Draws(c.onlookers[0]));
    }
}

} // namespace
