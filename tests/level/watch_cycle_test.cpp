// Watch cycles: their timing per level, their stops, the supervisor's safe windows, and
// the idle behaviour of characters.
#include <set>

#include "level_fixture.h"
#include "onlookers/automatic_idle_behaviour.h"

namespace {

// Runs a level with the bar kept still, noting when watching starts and stops.
struct Watches {
    std::vector<double> starts, stops;
    std::set<int> indices;
};
// Samples customerWatching after each frame and notes only its changes, so a time is exact to one
// frame. The state at 0.3 s is the baseline: a window already open then gives a stop but no start,
// which is why level 4's first stop comes before its first start.
Watches Observe(LevelFixture& f, double seconds) {
    LevelController& c = f.c();
    f.RunUntil(0.3);
    c.CancelInvoke("FillIncomingFartBar");
    Watches w;
    bool was = c.customerWatching;
    const double end = f.now() + seconds;
    while (f.now() < end) {
        f.Frames(1);
        if (c.customerWatching && !was) {
            w.starts.push_back(f.now());
            w.indices.insert(c.customerIndex);
        }
        if (!c.customerWatching && was) w.stops.push_back(f.now());
        was = c.customerWatching;
    }
    return w;
}

// Differences between neighbouring times, rounded so that an error of one frame vanishes: 8.483 s
// gives 84.83 and so 85. Equal gaps fall together in the set, and fewer than two times give an
// empty set.
std::set<int> Gaps(const std::vector<double>& times) {
    std::set<int> gaps;  // in tenths of a second
    for (size_t i = 1; i < times.size(); ++i) gaps.insert(static_cast<int>(std::lround((times[i] - times[i - 1]) * 10)));
    return gaps;
}

struct CycleCase {
    int level;
    // For level 2, 65, 75 and 85 are 3.5 s plus pauses of 3, 4 and 5 s. Level 4's values are gaps
    // between stops instead: 110 is the 5.5 s safe window plus 5.5 s of watching.
    std::set<int> gapsBetweenStarts;  // tenths of a second: 3.5 s of a cycle plus the pause
};

class WatchTiming : public ::testing::TestWithParam<CycleCase> {};

TEST_P(WatchTiming, PausesBetweenCyclesAreWholeSecondsOfTheLevelsRange) {
    const CycleCase& k = GetParam();
    std::set<int> seen;
    // The gaps of three seeds are pooled, since a single run might miss one of the random pauses.
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        LevelFixture f(k.level, seed);
        Watches w = Observe(f, 200);
        // Level 4's cycles open safe windows: they start when watching stops.
        auto gaps = Gaps(k.level == 4 ? w.stops : w.starts);
        seen.insert(gaps.begin(), gaps.end());
        // Every watch window of levels 1-3 lasts 2.5 s.
        if (k.level != 4)
            for (size_t i = 0; i < std::min(w.starts.size(), w.stops.size()); ++i)
                EXPECT_NEAR(w.stops[i] - w.starts[i], 2.5, 0.02);
        else
            // Watching from the start: each stop is followed by the start that ends its safe window.
            for (size_t i = 0; i < w.starts.size() && i < w.stops.size(); ++i)
                EXPECT_NEAR(w.starts[i] - w.stops[i], 5.5, 0.02) << "safe window";
    }
    // Equality checks both ways: each listed gap must turn up under some seed, and no other may.
    EXPECT_EQ(seen, k.gapsBetweenStarts);
}

INSTANTIATE_TEST_SUITE_P(Levels, WatchTiming,
                         ::testing::Values(CycleCase{1, {85}}, CycleCase{2, {65, 75, 85}},
                                           CycleCase{3, {65, 75, 85}}, CycleCase{4, {110, 120, 130, 140}}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(WatchCycle, LevelThreeWatchersIncludeAllFourOnlookers) {
    LevelFixture f(3, 7);
    Watches w = Observe(f, 300);
    EXPECT_EQ(w.indices, (std::set<int>{0, 1, 2, 3}));
}

TEST(WatchCycle, GameOverDuringTheHeadTurnEndsTheChainWithTheHeadTurned) {
    LevelFixture f(1);
    LevelController& c = f.c();
    f.RunUntil(0.3);
    c.CancelInvoke("FillIncomingFartBar");
    while (!c.OnlookerNamed("manAnimController")->animator->GetBool("TurnHead") && !c.OnlookerNamed("womanAnimController")->animator->GetBool("TurnHead")) f.Frames(1);
    engine::Animator* turned = c.customerIndex == 0 ? c.OnlookerNamed("manAnimController")->animator : c.OnlookerNamed("womanAnimController")->animator;
    c.gameOver = true;
    const size_t oneShots = c._audio->activeOneShots().size();
    // Within 0.6 s the turn has led into watching in spite of the game over, while the warning
    // sound and the slider stay off.
    f.RunFor(0.6);
    EXPECT_TRUE(c.customerWatching);
    EXPECT_TRUE(turned->GetBool("TurnHead"));
    EXPECT_EQ(c._audio->activeOneShots().size(), oneShots) << "no warning sound";
    EXPECT_FALSE(c.sittingCharacter[static_cast<size_t>(c.customerIndex)]->Find("Slider")->gameObject().activeSelf());
    // 30 s is over three times level 1's 8.5 s cycle, so a chain still alive would have turned the
    // head back by then.
    f.RunFor(30);
    EXPECT_FALSE(f.engine.scheduler().IsRunning(c.moveRandomHeadCoroutine));
    EXPECT_TRUE(turned->GetBool("TurnHead")) << "no further cycle turned it back";
}

TEST(WatchCycle, AnUltraFartAtTheEndOfTheWindowLeavesTheOnlookerWatching) {
    LevelFixture f(3);
    LevelController& c = f.c();
    f.RunUntil(0.3);
    c.CancelInvoke("FillIncomingFartBar");
    while (!c.customerWatching) f.Frames(1);
    // Set while the window is open, so the flag is already there when the window's 2.5 s run out;
    // the 10 s run goes well past that end.
    c.ultrafartStarted = true;
    f.RunFor(10);
    EXPECT_TRUE(c.customerWatching);
}

TEST(WatchCycle, TheSupervisorWatchesFromTheStartAndTheToiletNoiseIsPausedAfterItsWindow) {
    LevelFixture f(4, 3);
    LevelController& c = f.c();
    f.RunUntil(0.2);
    EXPECT_TRUE(c.customerWatching);
    EXPECT_TRUE(c.OnlookerNamed("supervisorCharacterSlider")->meter->gameObject().activeSelf());
    c.CancelInvoke("FillIncomingFartBar");
    while (c.customerWatching) f.Frames(1);
    // A copy of the index, so the checks below stay with this character whatever toiletCharIndex
    // does later.
    const size_t i = static_cast<size_t>(c.toiletCharIndex);
    EXPECT_TRUE(c.toiletCharsAudioSource[i]->isPlaying());
    EXPECT_TRUE(c.toiletCharAnims[i]->GetBool("DoAnticipation"));
    EXPECT_TRUE(c.OnlookerNamed("supervisorAnimController")->animator->GetBool("LookBack"));
    EXPECT_FALSE(c.OnlookerNamed("supervisorCharacterSlider")->meter->gameObject().activeSelf());
    // Counted from the end of watching, DoFart is on by 2.05 s, the noise is paused and LookBack
    // is off by 5.05 s, and watching is back by 5.55 s, just after the 5.5 s safe window.
    f.RunFor(2.05);
    EXPECT_TRUE(c.toiletCharAnims[i]->GetBool("DoFart"));
    f.RunFor(3);
    EXPECT_TRUE(c.toiletCharsAudioSource[i]->isPaused());
    EXPECT_FALSE(c.toiletCharAnims[i]->GetBool("DoFart"));
    EXPECT_FALSE(c.OnlookerNamed("supervisorAnimController")->animator->GetBool("LookBack"));
    f.RunFor(0.5);
    EXPECT_TRUE(c.customerWatching);
}

TEST(AutomaticIdle, FiresAtOnceThenEveryTwoSeconds) {
    engine::Engine engine;
    engine::Animator* animator = nullptr;
    AutomaticIdleBehaviour* idle = nullptr;
    engine.RegisterScene(0, "S", [&](engine::Scene& s) {
        engine::GameObject* o = s.CreateObject("Man");
        animator = o->AddComponent<engine::Animator>(std::initializer_list<std::string_view>{"TurnHead"},
                                                     std::initializer_list<std::string_view>{"Idle1", "Idle2"});
        idle = o->AddComponent<AutomaticIdleBehaviour>();
        idle->animator = animator;
    });
    engine.LoadScene(0);
    auto fired = [&] { return animator->TriggerCount("Idle1") + animator->TriggerCount("Idle2"); };
    engine.Step(1.0 / 60);
    EXPECT_EQ(fired(), 1);
    // The first step fired the first trigger; 119 more reach 1.983 s after it, just short of the
    // next. The three steps below pass the 2 s mark with room for rounding.
    for (int i = 0; i < 119; ++i) engine.Step(1.0 / 60);
    EXPECT_EQ(fired(), 1);
    for (int i = 0; i < 3; ++i) engine.Step(1.0 / 60);
    EXPECT_EQ(fired(), 2);
    animator->SetBool("TurnHead", true);  // not idle: the state does not play
    for (int i = 0; i < 600; ++i) engine.Step(1.0 / 60);
    EXPECT_EQ(fired(), 2);
}

} // namespace
