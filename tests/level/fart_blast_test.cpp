// The final blast: the player's picture shakes and comes back upright, the speed it is carried
// off at, and the full-power fart that plays once while the burst lasts.
#include "../scoring/play_fixture.h"

namespace {

void BlowOut(PlayFixture& f) {
    f.Still();
    LevelController& c = f.c();
    f.SetBar(c.fartBar.fartProgressBar->maxValue - 1);
    c.ScheduleFilling();
    while (!c.gameOver) f.Frames(1);
}

TEST(Blast, CarriesThePlayerOffAtTheLevelsSpeedAfterOneAndAHalfSeconds) {
    const struct {
        int level;
        float before, after;
    } cases[] = {{1, 50, 1500}, {2, 50, 1500}, {3, 50, 1500}, {4, 100, 2500}};
    for (const auto& k : cases) {
        PlayFixture f(k.level);
        BlowOut(f);
        LevelController& c = f.c();
        const double blown = f.now();
        EXPECT_TRUE(c.fartParticles->isPlaying());
        EXPECT_TRUE(c.fartAudioSource->isPlaying());
        f.RunUntil(blown + 1.45);
        EXPECT_EQ(c.multipleValue, k.before) << k.level;
        f.RunUntil(blown + 1.55);
        EXPECT_EQ(c.multipleValue, k.after) << k.level;
        EXPECT_FALSE(c.fartParticles->isPlaying());
        EXPECT_EQ(c.gameOverPanel->Find("Title")->GetComponent<engine::Text>()->text, "Blown out!") << "no one caught him";
        if (k.level == 2) {
            EXPECT_FALSE(c.fartBubbleAnim->activeSelf());
        }
    }
}

TEST(Blast, TheFullPowerFartPlaysOnceWhileTheBurstLasts) {
    PlayFixture f(1);
    BlowOut(f);
    LevelController& c = f.c();
    const double blown = f.now();
    f.RunUntil(blown + 1.55);
    auto* burst = c.gameOverFartparticle->GetComponent<engine::ParticleSystem>();
    EXPECT_TRUE(c.gameOverFartparticle->activeSelf());
    EXPECT_EQ(c.fartAudioSource->clip, c.hundredPerCentFartAudioClip);
    EXPECT_FALSE(c.fartAudioSource->loop);
    EXPECT_TRUE(c.fartAudioSource->isPlaying());
    const double clipEnds = blown + 1.5 + c.hundredPerCentFartAudioClip->length;
    f.RunUntil(clipEnds + 0.05);
    EXPECT_FALSE(c.fartAudioSource->isPlaying());
    EXPECT_FALSE(burst->isEmitting());
    f.RunFor(5);
    EXPECT_FALSE(c.fartAudioSource->isPlaying()) << "played once, not in a loop";
}

// The play's end is sounded once the blast is over, not over it.
TEST(Blast, TheGameOverStingSoundsOnceTheBlastIsOver) {
    PlayFixture f(1);
    BlowOut(f);
    LevelController& c = f.c();
    const double blown = f.now();
    auto stings = [&] {
        int n = 0;
        for (const auto& shot : c._audio->activeOneShots()) n += shot.clip == c.gameOverAudioClip;
        return n;
    };
    ASSERT_NE(c.gameOverAudioClip, nullptr);
    const double clipEnds = blown + 1.5 + c.hundredPerCentFartAudioClip->length;
    f.RunUntil(clipEnds - 0.1);
    EXPECT_EQ(stings(), 0);
    f.RunUntil(clipEnds + 0.1);
    EXPECT_EQ(stings(), 1);
}

TEST(Shake, ThePictureShakesThenStandsExactlyAsItWas) {
    PlayFixture f(3);
    f.Still();
    LevelController& c = f.c();
    c.playerObj->localRotation = engine::Quaternion::Euler(0, 0, 7);
    const engine::Quaternion before = c.playerObj->localRotation;
    BlowOut(f);
    const double blown = f.now();
    bool moved = false;
    while (f.now() < blown + 2.3) {
        f.Frames(1);
        moved = moved || !(c.playerObj->localRotation.z == before.z && c.playerObj->localRotation.w == before.w);
        EXPECT_LE(engine::Quaternion::Angle(before, c.playerObj->localRotation), 2.2f + 1e-3f);
    }
    EXPECT_TRUE(moved);
    EXPECT_FALSE(f.log.Contains("Done!"));
    f.RunUntil(blown + 2.5);
    EXPECT_TRUE(f.log.Contains("Done!"));
    const engine::Quaternion after = c.playerObj->localRotation;
    EXPECT_TRUE(after.x == before.x && after.y == before.y && after.z == before.z && after.w == before.w);
}

TEST(Shake, RefusesADecreasePointThatIsNotBelowTheDuration) {
    PlayFixture f(1);
    f.Still();
    LevelController& c = f.c();
    const engine::Quaternion before = c.playerObj->localRotation;
    c.StartCoroutine(c.ShakeObject(&c.playerObj->gameObject(), 1.3f, 1.3f, true));
    f.RunFor(3);
    ASSERT_TRUE(f.log.Contains("decreasePoint must be less than totalShakeDuration...Exiting"));
    EXPECT_EQ(f.log.lines.back().severity, engine::Severity::Error);
    EXPECT_FALSE(f.log.Contains("Done!"));
    EXPECT_EQ(c.playerObj->localRotation.w, before.w);
    EXPECT_EQ(c.playerObj->localRotation.z, before.z);
}

} // namespace
