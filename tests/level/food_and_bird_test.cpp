// The distractions: food at a spawn point for the level's showing time, raw food from level 2
// on, the first-time tutorials that freeze play and store their keys, the bird that only comes
// to someone suspicious, and the tuning panel's two operations.
#include "../scoring/play_fixture.h"

namespace {

// Whatever distraction is pending or running is cleared first, so the cycle started here is the
// only one and a count of running ShowFood coroutines can be compared with 1. The name handed to
// StartCoroutine is the one RunningNamed looks up.
void StartFood(PlayFixture& f) {
    f.NoDistractions();
    f.c().StartCoroutine("ShowFood", f.c().ShowFood());
}
// Good and raw food are separate objects, so food counts as shown when either is active.
bool FoodShown(LevelController& c) { return c.foodObj->activeSelf() || c.rawFoodObj->activeSelf(); }
// Which food a cycle brings varies, so this restarts the cycle until the wanted kind is up, at
// most 60 times. It starts nothing if that kind shows already. A failed ASSERT leaves only this
// helper, and the calling test goes on.
void ShowUntil(PlayFixture& f, bool raw) {
    LevelController& c = f.c();
    for (int i = 0; i < 60 && (raw ? c.rawFoodObj : c.foodObj)->activeSelf() == false; ++i) StartFood(f);
    ASSERT_TRUE((raw ? c.rawFoodObj : c.foodObj)->activeSelf());
}
// Counts coroutines of the level controller under that name. A call that is merely scheduled with
// Invoke is not among them: while ShowFoodAfterDelay waits, the count for ShowFood is 0.
int RunningNamed(PlayFixture& f, const char* name) { return f.engine.scheduler().CountRunning(&f.c(), name); }

TEST(Food, ShowsAtASpawnPointForTheLevelsShowingTimeThenComesAgain) {
    const struct {
        int level;
        double showTime;
    } cases[] = {{1, 1.8}, {2, 1.8}, {3, 1.25}, {4, 1}};
    for (const auto& k : cases) {
        PlayFixture f(k.level);
        f.Still();
        LevelController& c = f.c();
        StartFood(f);
        // The food is up as soon as the coroutine has started, before a frame runs, so the showing
        // time is measured from here. For level 3 that means still shown at 1.20 s and gone by
        // 1.30 s.
        const double shown = f.now();
        ASSERT_TRUE(FoodShown(c)) << k.level;
        EXPECT_EQ(c._audio->activeOneShots().back().clip, c.foodAppearAudioClip);
        const engine::Vector3 at = c.foodObjBtn->transform().localPosition;
        bool atSpawnPoint = false;
        for (engine::Transform* spawn : c.foodObjSpawnPoints) atSpawnPoint = atSpawnPoint || spawn->localPosition == at;
        EXPECT_TRUE(atSpawnPoint) << k.level;
        f.RunUntil(shown + k.showTime - 0.05);
        EXPECT_TRUE(FoodShown(c)) << k.level;
        f.RunUntil(shown + k.showTime + 0.05);
        EXPECT_FALSE(FoodShown(c)) << k.level;
        EXPECT_FALSE(c.foodObjBtn->activeSelf());
        // One food cycle runs at a time, for as long as play lasts.
        for (int i = 0; i < 6; ++i) {
            // Six looks, 20 s apart, cover two minutes of play. A cycle that failed to schedule
            // its successor would give 0 here, and one that started a second chain would give 2.
            f.RunFor(20);
            EXPECT_EQ(RunningNamed(f, "ShowFood"), 1) << k.level;
        }
    }
}

TEST(Food, LevelOneNeverServesRawFoodTheOthersSometimes) {
    for (int level : {1, 2}) {
        PlayFixture f(level);
        f.Still();
        bool sawRaw = false;
        // Raw food comes by chance, so one showing proves nothing. Forty starts must bring it at
        // least once in level 2 and not once in level 1.
        for (int i = 0; i < 40; ++i) {
            StartFood(f);
            sawRaw = sawRaw || f.c().rawFoodObj->activeSelf();
        }
        EXPECT_EQ(sawRaw, level != 1) << level;
    }
}

TEST(Food, NothingShowsDuringTheUltraFart) {
    PlayFixture f(1);
    f.Still();
    // Tapping good food is what starts the ultra fart. The cycle started next stays alive without
    // showing anything, which is why the count below is 1 while no food is visible.
    f.TapGoodFood();
    StartFood(f);
    EXPECT_FALSE(FoodShown(f.c()));
    EXPECT_EQ(RunningNamed(f, "ShowFood"), 1) << "it tries again later";
}

TEST(FoodTutorial, LevelOnesFirstFoodFreezesPlayUntilTapped) {
    PlayFixture f(1, 1, false, /*tutorialsSeen=*/false);
    f.Still();
    LevelController& c = f.c();
    // A push is already under way when the food appears, so the test can see the freeze cut it
    // off: the sound stops and half a second of pushing leaves the score at 0.
    f.Down("PushBtn");
    f.RunFor(0.5);
    StartFood(f);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FALSE(c.playerFarting) << "the push ends unscored";
    EXPECT_FALSE(c.fartAudioSource->isPlaying());
    EXPECT_TRUE(c.foodObjBlocker->activeSelf());
    EXPECT_FALSE(c.UICanvas->activeSelf());
    // Five seconds of frames are well past level 1's showing time of 1.8 s. The food stays because
    // its wait runs on scaled time, and the scale is 0.
    f.RunFor(5);
    EXPECT_TRUE(c.foodObj->activeSelf()) << "the food waits for the player";
    EXPECT_EQ(c.score, 0);

    // This one tap has to undo the whole freeze and still count as eating: time runs, the blocker
    // goes, the controls return, the key is stored and the ultra fart begins.
    f.Click("FoodBtn");
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(c.foodObjBlocker->activeSelf());
    EXPECT_TRUE(c.UICanvas->activeSelf());
    EXPECT_EQ(f.store->GetInt("FirstTimeLoaded"), 1);
    EXPECT_FALSE(c.firstTimeFoodAppear);
    EXPECT_TRUE(c.ultrafartStarted);
}

TEST(FoodTutorial, LevelTwosGoodFoodDoesNotWaitButItsTapStoresTheKey) {
    PlayFixture f(2, 1, false, /*tutorialsSeen=*/false);
    f.Still();
    ShowUntil(f, /*raw=*/false);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    f.Click("FoodBtn");
    // The same key as in level 1, so good food tapped in either level marks that tutorial as seen.
    EXPECT_EQ(f.store->GetInt("FirstTimeLoaded"), 1);
    EXPECT_TRUE(f.c().ultrafartStarted);
}

TEST(RawFoodTutorial, FreezesPlayUntilDismissedOrEaten) {
    // The two ways out need a fixture each, because eating ends the play and the tutorial shows
    // only while its key is unset.
    for (bool eat : {false, true}) {
        PlayFixture f(2, 1, false, /*tutorialsSeen=*/false);
        f.Still();
        LevelController& c = f.c();
        ShowUntil(f, /*raw=*/true);
        EXPECT_EQ(engine::Time::timeScale(), 0);
        EXPECT_TRUE(c.foodObjBlocker->activeSelf());
        EXPECT_TRUE(c.foodObjBlockerBtn->activeSelf());
        // Longer than level 2's showing time of 1.8 s, so food that is still there is being held
        // by the freeze.
        f.RunFor(3);
        EXPECT_TRUE(c.rawFoodObj->activeSelf());
        f.Click(eat ? "FoodBtn" : "FoodTutorialBtn");
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_FALSE(c.foodObjBlocker->activeSelf());
        EXPECT_FALSE(c.foodObjBlockerBtn->activeSelf());
        EXPECT_TRUE(c.UICanvas->activeSelf());
        EXPECT_FALSE(c.rawFoodObj->activeSelf());
        // Raw food has a key of its own, apart from FirstTimeLoaded, and it is stored whether the
        // food was eaten or dismissed.
        EXPECT_EQ(f.store->GetInt("FirstTimeRawFoodLoaded"), 1);
        EXPECT_EQ(c.gameOver, eat) << (eat ? "eaten: the play ends" : "dismissed: it goes uneaten");
    }
}

TEST(RawFood, EatingItEndsThePlayInABlast) {
    PlayFixture f(4);
    f.Still();
    LevelController& c = f.c();
    ShowUntil(f, /*raw=*/true);
    f.Click("FoodBtn");
    EXPECT_TRUE(c.gameOver);
    EXPECT_TRUE(c.gameOverPanel->activeSelf());
    EXPECT_FALSE(c.OnlookerNamed("supervisorAnimController")->animator->enabled);
    EXPECT_TRUE(c.gameEndedAndMovePlayerUp);
    EXPECT_EQ(c.playerObj, &c.charcterWhenGameOver->transform()) << "level 4 shows its game-over figure";
    // The picture rises slowly at first; by 1.6 s after the blast the speed has changed to level
    // 4's fast one, 2500.
    f.RunFor(1.6);
    EXPECT_EQ(c.multipleValue, 2500);
}

// ---- The bird ------------------------------------------------------------------------------

void Suspicious(LevelController& c) {
    // The onlookers differ by level, so the meter to raise does too: level 3 has a middle
    // character, while level 4 has the supervisor. A value of 0.2 is enough for ShowBird to find
    // someone suspicious.
    c.rules().level == 3 ? c.OnlookerNamed("middleCharacterSlider1")->meter->SetValue(0.2f) : c.OnlookerNamed("supervisorCharacterSlider")->meter->SetValue(0.2f);
}
// ShowBird checks its conditions as soon as it starts, so a test can read whether the bird flies
// without running a frame first.
void StartBird(PlayFixture& f) { f.c().StartCoroutine("ShowBird", f.c().ShowBird()); }

TEST(Bird, ComesOnlyToSomeoneSuspiciousAndNeverOverFoodOrTheUltraFart) {
    // Inside this test the enumerator FoodShown hides the helper function of that name.
    // Suspicious_ carries its underscore so that the helper Suspicious can still be called below.
    enum Setting { NobodySuspicious, FoodShown, UltraFart, Suspicious_ };
    for (int level : {3, 4})
        for (Setting s : {NobodySuspicious, FoodShown, UltraFart, Suspicious_}) {
            PlayFixture f(level);
            f.Still();
            LevelController& c = f.c();
            // Someone is suspicious in the food and ultra fart settings as well, so there it is
            // the food or the ultra fart alone that keeps the bird away.
            if (s != NobodySuspicious) Suspicious(c);
            if (s == FoodShown) c.foodObj->SetActive(true);
            if (s == UltraFart) c.ultrafartStarted = true;
            StartBird(f);
            const bool flies = s == Suspicious_;
            EXPECT_EQ(c.bird.startMove, flies) << level << " " << s;
            EXPECT_EQ(c.bird.objectToMove->activeSelf(), flies) << level << " " << s;
            EXPECT_EQ(c.bird.birdFlapAudioSource->isPlaying(), flies) << level << " " << s;
            if (flies) {
                // The bird may cross in either direction, and the sign of its x scale tells which.
                // With a positive scale it goes from birdDefaultPos to birdTargetPos, otherwise
                // the two ends are swapped.
                const bool fromLeft = c.bird.objectToMove->transform().localScale.x > 0;
                EXPECT_EQ(c.bird.objectToMove->transform().localPosition, fromLeft ? c.rules().birdDefaultPos : c.rules().birdTargetPos);
                EXPECT_EQ(c.bird.targetPosToMoveObj, fromLeft ? c.rules().birdTargetPos : c.rules().birdDefaultPos);
            }
            f.RunFor(12);
            EXPECT_EQ(RunningNamed(f, "ShowBird"), 1) << "it looks again later";
        }
}

TEST(BirdTutorial, LevelThreeFreezesPlayOnTheFirstBirdLevelFourNever) {
    for (int level : {3, 4}) {
        PlayFixture f(level, 1, false, /*tutorialsSeen=*/false);
        f.Still();
        LevelController& c = f.c();
        Suspicious(c);
        StartBird(f);
        // The tutorial does not freeze play the moment the bird sets off, but within 0.85 s it
        // has. In level 4 the bird is still flying and flapping at that point.
        f.RunFor(0.85);
        const bool frozen = level == 3;
        EXPECT_EQ(engine::Time::timeScale(), frozen ? 0 : 1) << level;
        EXPECT_EQ(c.foodObjBlocker->activeSelf(), frozen);
        EXPECT_EQ(c.UICanvas->activeSelf(), !frozen);
        EXPECT_EQ(c.bird.birdFlapAudioSource->isPlaying(), !frozen);
        // The press stores the key in level 4 too, although nothing froze there.
        f.Click("Bird");
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_FALSE(c.foodObjBlocker->activeSelf());
        EXPECT_TRUE(c.UICanvas->activeSelf());
        EXPECT_EQ(f.store->GetInt("FirstTimeBirdLoaded"), 1) << level;
        EXPECT_FALSE(c.bird.firstTimeBirdAppear);
    }
}

TEST(BirdPress, CalmsEveryoneDownWhileTheControlsRest) {
    PlayFixture f(3);
    f.Still();
    LevelController& c = f.c();
    Suspicious(c);
    StartBird(f);
    // Gives the bird time to move off, so that finding it at birdDefaultPos after the press shows
    // it was put back.
    f.RunFor(0.3);
    f.Click("Bird");
    EXPECT_FALSE(c.bird.startMove);
    EXPECT_EQ(c.bird.objectToMove->transform().localPosition, c.rules().birdDefaultPos);
    EXPECT_FALSE(c.bird.birdFlapAudioSource->isPlaying());
    EXPECT_EQ(c._audio->activeOneShots().back().clip, c.bird.birdClickedAudioClip);
    EXPECT_TRUE(c.decreaseSusBarStarted);
    EXPECT_FALSE(c.pushBtn->interactable);
    EXPECT_FALSE(c.IsInvoking("FillIncomingFartBar"));
    EXPECT_EQ(c.extraObjs[0]->gameObject().GetComponent<engine::Image>()->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
    // Four seconds are enough for the recovery to finish, clear its flag and make the push button
    // usable again.
    f.RunFor(4);
    EXPECT_FALSE(c.decreaseSusBarStarted) << "the recovery ran and handed play back";
    EXPECT_TRUE(c.pushBtn->interactable);
}

// A press that ends a push whose points complete the level starts no recovery over the panel.
TEST(BirdPress, WhenThePushItEndsCompletesTheLevelNoRecoveryStarts) {
    PlayFixture f(4);
    f.Still();
    LevelController& c = f.c();
    // Ten points short of the 500 that complete a level, so the points of the push below are
    // enough.
    c.score = 490;
    Suspicious(c);
    StartBird(f);
    // The button is never released here: the push is still held after 100 frames, and the click on
    // the bird is what ends and scores it.
    f.Down("PushBtn");
    f.Frames(100);
    f.Click("Bird");
    EXPECT_EQ(c.score, 500);
    EXPECT_TRUE(c.gameOver);
    // Longer than the 4 s in which the recovery of the test above is over, so a recovery started
    // by mistake would have set the bar filling again by now.
    f.RunFor(6);
    EXPECT_FALSE(c.IsInvoking("FillIncomingFartBar")) << "the bar does not fill again over the panel";
    EXPECT_FALSE(c.pushBtn->gameObject().activeSelf());
    EXPECT_FALSE(c.gameOverPanel->activeSelf());
    EXPECT_EQ(f.log.Count("Game Over"), 0);
}

// ---- Tuning panel --------------------------------------------------------------------------

TEST(Set, ReschedulesTheFirstFoodWithinTheTypedBounds) {
    PlayFixture f(1);
    f.Still();
    LevelController& c = f.c();
    // With a cycle already running, the count of 0 after the click shows that Set stopped it and
    // left only a delayed start.
    StartFood(f);
    c.minValue->text = "4";
    c.maxValue->text = "5";
    f.Obj("TuningPanel")->SetActive(true);
    f.Click("SetBtn");
    EXPECT_EQ(RunningNamed(f, "ShowFood"), 0);
    // The two runs bracket the delay: at 3.95 s no cycle has started, at 4.05 s one has.
    f.RunFor(3.95);
    EXPECT_EQ(RunningNamed(f, "ShowFood"), 0);
    f.RunFor(0.1);
    EXPECT_EQ(RunningNamed(f, "ShowFood"), 1) << "4 s: the only whole number from 4 up to 5 excluded";
}

TEST(Set, TextThatIsNotTwoOrderedWholeNumbersLeavesTheFoodAsItWas) {
    // In turn: a word as lower bound, a word as upper, nothing, a fraction, equal bounds (empty,
    // since the upper is excluded), reversed bounds, two numbers in one field, and a number too
    // large for 32 bits.
    const std::pair<const char*, const char*> cases[] = {{"abc", "60"}, {"0", "sixty"}, {"", "60"}, {"3.5", "60"},
                                                         {"10", "10"},  {"20", "5"},    {"1 2", "60"},
                                                         {"0", "99999999999"}};
    for (const auto& [low, high] : cases) {
        PlayFixture f(2);
        f.Still();
        LevelController& c = f.c();
        StartFood(f);
        // A delayed start is pending beside the running cycle, so the checks can tell that a
        // refused Set touches neither.
        c.Invoke("ShowFoodAfterDelay", &LevelController::ShowFoodAfterDelay, 30);
        c.minValue->text = low;
        c.maxValue->text = high;
        // The call returns true even when the text is refused, so the result says nothing about
        // the bounds; only the logged error does.
        EXPECT_TRUE(c.CallOperation("Set", std::nullopt));
        EXPECT_EQ(RunningNamed(f, "ShowFood"), 1) << low << " " << high;
        EXPECT_TRUE(c.IsInvoking("ShowFoodAfterDelay"));
        ASSERT_EQ(f.log.lines.back().severity, engine::Severity::Error);
        EXPECT_NE(f.log.lines.back().text.find("food schedule is unchanged"), std::string::npos);
    }
    // Accepted bounds of 7 and 9 leave a delay of 7 or 8 s.
    PlayFixture f(2);
    f.c().minValue->text = " 7 ";
    f.c().maxValue->text = "9";
    EXPECT_TRUE(f.c().CallOperation("Set", std::nullopt));
    EXPECT_TRUE(f.c().IsInvoking("ShowFoodAfterDelay")) << "spaces around a number are fine";
}

TEST(Set, InLevelsThreeAndFourStopsTheFoodForGood) {
    PlayFixture f(3);
    f.Still();
    StartFood(f);
    // Both forms of the food cycle are in place, one running and one due in 10 s. Set has to end
    // the two of them, and 120 s later neither has come back.
    f.c().Invoke("ShowFoodAfterDelay", &LevelController::ShowFoodAfterDelay, 10);
    EXPECT_TRUE(f.c().CallOperation("Set", std::nullopt));
    f.RunFor(120);
    EXPECT_EQ(RunningNamed(f, "ShowFood"), 0);
    EXPECT_FALSE(f.c().IsInvoking("ShowFoodAfterDelay"));
}

TEST(ResetBirdTut, ForgetsEveryStoredSettingAndShowsTheBirdTutorialAgain) {
    PlayFixture f(3);
    LevelController& c = f.c();
    EXPECT_FALSE(c.bird.firstTimeBirdAppear);
    EXPECT_TRUE(c.CallOperation("ResetBirdTut", std::nullopt));
    EXPECT_TRUE(c.bird.firstTimeBirdAppear);
    // The whole store is forgotten, not just the bird's key: the last played level and both food
    // tutorials go too.
    for (const char* key : {"LastPlayedLevel", "FirstTimeLoaded", "FirstTimeRawFoodLoaded", "FirstTimeBirdLoaded"})
        EXPECT_FALSE(f.store->HasKey(key)) << key;
}

} // namespace
