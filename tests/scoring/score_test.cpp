// Scoring: the table of points, an award through the Push button (its floating text, the
// score displays, the praise picture), the level completing once at the target and never
// while signed in, and the test bonus.
#include <cmath>

#include "engine/prefs.h"
#include "menu/start_menu.h"
#include "play_fixture.h"
#include "scoring/score.h"
#include "catalogue_levels.h"

namespace {

using engine::Vector3;

TEST(Points, EveryBoundIsInclusiveOnItsUpperSide) {
    // Most bounds stand beside a value just above them: 1 s still earns 3 points, 1.01 s already
    // 10. The whole and half seconds are exact as floats, so a bound is hit exactly and not by
    // rounding. The last band has no upper end: 600 s earns the same 80 as 6.01 s.
    const struct {
        float elapsed;
        int points;
    } cases[] = {{0.21f, 1}, {0.5f, 1},  {0.51f, 3}, {1, 3},    {1.01f, 10}, {2, 10},   {2.01f, 30}, {3, 30},
                 {3.01f, 40}, {4, 40},   {4.5f, 50}, {5, 50},   {5.01f, 60}, {6, 60},   {6.01f, 80}, {600, 80}};
    for (const auto& k : cases) EXPECT_EQ(PointsForPush(k.elapsed), k.points) << k.elapsed;
    EXPECT_EQ(PointsForPush(std::nanf("")), 0) << "not a number earns nothing";
}

TEST(Award, ALongPushFloatsItsPointsUpdatesBothScoresAndPraises) {
    PlayFixture f(1);
    f.Still();
    LevelController& c = f.c();
    // 180 frames make 3 s, which would still earn 30. The one frame more takes the push into the
    // 40-point band.
    f.Push(181);  // 3.017 s
    EXPECT_EQ(c.score, 40);
    EXPECT_EQ(c.scoreText->text, "40");
    EXPECT_EQ(c.gameOverPanel->Find("ScorePanel/Text")->GetComponent<engine::Text>()->text, "40");
    ASSERT_TRUE(c.greatTextAnim->activeSelf());
    const std::string& praise = c.greatTextAnim->GetComponent<engine::Image>()->sprite;
    // Whichever picture is shown, it must come from hugeFartTexts; the test does not depend on
    // which one.
    EXPECT_NE(std::find(c.hugeFartTexts.begin(), c.hugeFartTexts.end(), praise), c.hugeFartTexts.end());
    EXPECT_FALSE(c.amazingTextAnim->activeSelf());

    // This has to be fatal: the next line takes back() of the children, which needs at least one.
    ASSERT_EQ(f.FloatingTexts(), 1);
    engine::GameObject* popUp = c.scoreTextPrefabParent->gameObject().children().back().get();
    EXPECT_EQ(popUp->GetComponent<engine::Text>()->text, "+40");
    EXPECT_LT(Vector3::Distance(popUp->transform().localPosition, {0, -110, 0}), 2) << "one step from its start";
    f.RunFor(0.5);
    EXPECT_NEAR(Vector3::Distance(popUp->transform().localPosition, {30, -70, 0}), 0, 2);
    f.RunFor(0.1);
    EXPECT_EQ(popUp->transform().localPosition, (Vector3{30, -70, 0})) << "it lands on its spot and stays";
    f.RunFor(0.2);
    // 0.8 s have run since the push ended (0.5 + 0.1 + 0.2), and the next check is at 0.9 s, so
    // the two bracket the moment of removal. popUp is not read past this point, because the object
    // behind it goes away.
    EXPECT_EQ(f.FloatingTexts(), 1) << "still fading";
    f.RunFor(0.1);
    EXPECT_EQ(f.FloatingTexts(), 0) << "gone about 0.8 s after it appeared";

    f.Down("PushBtn");
    EXPECT_FALSE(c.greatTextAnim->activeSelf()) << "the next push hides the praise";
    // Down counts as the first frame, so 149 more make 150, or 2.5 s: 30 points on top of the 40.
    // The push is written out instead of using Push() so that the praise can be checked while the
    // button is held.
    f.Frames(149);  // 2.5 s
    f.Up("PushBtn");
    EXPECT_EQ(c.score, 70);
    EXPECT_FALSE(c.greatTextAnim->activeSelf()) << "30 points earn no praise";
}

TEST(Award, ATapOfPointTwoSecondsOrLessScoresNothing) {
    PlayFixture f(2);
    f.Still();
    // 11 frames are about 0.183 s; a twelfth would reach 0.2 s.
    f.Push(11);
    EXPECT_EQ(f.c().score, 0);
    EXPECT_EQ(f.FloatingTexts(), 0);
}

struct CompleteCase {
    int level;
    int storedNextLevel;  // "LastPlayedLevel" afterwards
    // The order matters: the second name is the button checked to be still hidden at 2.35 s, and
    // the way out of the panel is entry 0 on the last level but entry 1 on the others.
    const char* buttons[2];
    bool last;            // no level after it: Menu instead of Next Level
};

// Every level of the catalogue: one with a next level offers it and stores it as the one to
// play; the last offers the menu and stores itself.
std::vector<CompleteCase> CompleteCases() {
    std::vector<CompleteCase> cases;
    for (int level : CatalogueLevels()) {
        const bool next = LevelNumbered(level).rules.hasNextLevel;
        cases.push_back(next ? CompleteCase{level, level + 1, {"ShareBtn", "NextLevel"}, false}
                             : CompleteCase{level, level, {"MenuBtn", "ShareBtn"}, true});
    }
    return cases;
}

class LevelComplete : public ::testing::TestWithParam<CompleteCase> {};

TEST_P(LevelComplete, AtFiveHundredTheLevelCompletesOnceAndRevealsItsPanel) {
    const CompleteCase& k = GetParam();
    PlayFixture f(k.level);
    f.Still();
    LevelController& c = f.c();
    // A static outlives each test, so it is cleared here; otherwise a true left by an earlier case
    // would satisfy the check below.
    StartMenu::canReviewApp = false;
    // 460 and the 40 points of a 181-frame push land exactly on 500.
    c.score = 460;
    f.Push(181);
    EXPECT_EQ(c.score, 500);
    EXPECT_EQ(c.scoreText->text, "500");
    EXPECT_TRUE(c.gameOver);
    EXPECT_TRUE(StartMenu::canReviewApp);
    EXPECT_EQ(f.store->GetInt("LastPlayedLevel"), k.storedNextLevel);
    EXPECT_EQ(c._audio->activeOneShots().back().clip, c.levelCompleteAudioClip);
    EXPECT_FALSE(c.gameOverPanel->activeSelf());
    EXPECT_FALSE(c.pushBtn->gameObject().activeSelf());
    EXPECT_FALSE(c.pauseBtn->activeSelf());
    EXPECT_FALSE(c.scoreText->transform().parent()->gameObject().activeSelf());

    engine::GameObject* panel = c.levelCompletePanel;
    // Each stage of the reveal is timed from here and caught between two checks: the panel between
    // 0.45 and 0.55 s, its score between 0.55 and 2.35 s, the second button between 2.35 and 3.35
    // s.
    const double done = f.now();
    f.RunUntil(done + 0.45);
    EXPECT_FALSE(panel->activeSelf());
    f.RunUntil(done + 0.55);
    EXPECT_TRUE(panel->activeSelf());
    ASSERT_NE(panel->Find("ScorePanel"), nullptr);
    ASSERT_NE(panel->Find("ImpressiveImgText"), nullptr);
    EXPECT_FALSE(panel->Find("ScorePanel")->activeSelf());
    f.RunUntil(done + 2.35);
    EXPECT_TRUE(panel->Find("ScorePanel")->activeSelf());
    EXPECT_TRUE(panel->Find("ImpressiveImgText")->activeSelf());
    EXPECT_FALSE(panel->Find(k.buttons[1])->activeSelf());
    f.RunUntil(done + 3.35);
    for (const char* name : k.buttons) {
        ASSERT_NE(panel->Find(name), nullptr) << name << ": the panel of a level offers it";
        EXPECT_TRUE(panel->Find(name)->activeSelf()) << name;
    }

    // Nothing scores or completes again.
    f.Push(181);
    // Another 181 frames would have made it 540.
    EXPECT_EQ(c.score, 500);
    EXPECT_EQ(f.log.Count("Game Over"), 0);
    EXPECT_EQ(f.services.Count("reportScore"), 0) << "no report at level complete";

    f.Click("ShareBtn");
    EXPECT_EQ(f.services.Count("share"), 1);
    f.Click(k.buttons[k.last ? 0 : 1]);  // Next Level, or the last level's Menu
    f.RunFor(1.05);
    // Asked of the engine, since c and panel belong to the level that was left.
    EXPECT_EQ(f.engine.ActiveScene()->buildIndex, 0) << "both ways lead to the menu";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelComplete,
                         ::testing::ValuesIn(CompleteCases()),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(LevelCompleteOnline, SignedInTheScorePassesTheTarget) {
    PlayFixture f(1, 1, /*signedIn=*/true);
    f.Still();
    LevelController& c = f.c();
    c.score = 460;
    f.Push(181);
    // The first push reaches 500, where an offline play would end; the second shows that play goes
    // on, to 540.
    f.Push(181);
    EXPECT_EQ(c.score, 540);
    EXPECT_FALSE(c.gameOver);
    // Longer than the half second or so after which the panel appears offline, so a completion
    // would be visible by now.
    f.RunFor(1);
    EXPECT_FALSE(c.levelCompletePanel->activeSelf());
}

TEST(IncreaseScore, AddsFiftyOnlyBelowFourHundredFiftyAndNeverCompletes) {
    // 449 is the highest score that still gets the bonus and ends at 499, one short of the target;
    // from 450 on nothing is added.
    const struct {
        int before, after;
    } cases[] = {{0, 50}, {449, 499}, {450, 450}, {600, 600}};
    for (const auto& k : cases) {
        PlayFixture f(3);
        LevelController& c = f.c();
        c.score = k.before;
        // With 450 and 600 the score does not change, so only a replaced text shows that the
        // display is written in those cases too.
        c.scoreText->text = "stale";
        EXPECT_TRUE(c.CallOperation("IncreaseScore", std::nullopt));
        EXPECT_EQ(c.score, k.after) << k.before;
        EXPECT_EQ(c.scoreText->text, std::to_string(k.after));
        EXPECT_FALSE(c.gameOver);
    }
}

} // namespace
