// Small helpers for the onlookers' tests: a level with nothing else going on, and running
// the frame loop until something has happened.
#pragma once
#include "../level/level_fixture.h"

// The watch chain and the waitress stopped (LevelFixture::Quiet), no tutorial that would stop
// the clock, and the bar not filling towards a blow-out.
inline void Calm(LevelFixture& f) {
    f.Quiet();
    LevelController& c = f.c();
    c.firstTimeFoodAppear = c.firstTimeRawFoodAppear = c.bird.firstTimeBirdAppear = false;
    c.CancelInvoke("FillIncomingFartBar");
}

// Runs frames until `done` holds, for at most `seconds`.
template <class Done>
void RunUntilTrue(LevelFixture& f, Done done, double seconds = 20) {
    const double end = f.now() + seconds;
    while (!done() && f.now() < end) f.Frames(1);
    ASSERT_TRUE(done());
}

// What the controller's sound source says now; stopping it first cut anything else.
inline engine::AudioClip* OnlyOneShot(const LevelController& c) {
    const auto& shots = c._audio->activeOneShots();
    EXPECT_EQ(shots.size(), 1u) << "stopping the source cut what it was saying";
    return shots.empty() ? nullptr : shots.back().clip;
}
