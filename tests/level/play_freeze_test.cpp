// Once a play has ended nothing of play moves again, whatever was running when it ended: a
// push, a hold, an ultra fart, a tutorial, the bird's calming, or the close-in of a bust. The
// ending's own show (the verdict, the close-in, the blast, the panels) is not play.
#include <sstream>
#include <string>

#include "../scoring/play_fixture.h"

namespace {

// Everything of play that could move after the end, as one comparable line.
std::string PlayNow(PlayFixture& f) {
    LevelController& c = f.c();
    std::ostringstream out;
    out << "score " << c.score << " bar " << f.bar() << " fartProgress " << c.fartBar.fartProgress << " increaseBy "
        << c.fartBar.increaseBy << " someValue " << c.fartBar.someValue << " filling "
        << c.IsInvoking("FillIncomingFartBar") << " rate " << c.IsInvoking("IncreseFartRateByTIme") << " farting "
        << c.playerFarting << " holding " << c.fartBar.holdFartStarted << " ultra " << c.ultrafartStarted
        << " watching " << c.customerWatching << " push " << c.pushBtn->interactable
        << c.pushBtn->gameObject().activeSelf() << " hold " << c.holdBtn->interactable
        << c.holdBtn->gameObject().activeSelf() << " food " << c.foodObj->activeSelf() << c.rawFoodObj->activeSelf()
        << c.foodObjBtn->activeSelf();
    for (const Onlooker& who : c.onlookers) out << " meter " << who.watchTimer;
    if (c.rules().hasWaitress) {
        const engine::Vector3 at = c.waitress.waitressObj->localPosition;
        out << " waitress " << c.waitress.moveWaitress << c.waitress.waitressWatching << " at " << at.x << "," << at.y
            << " her meter " << c.waitress.watchTimer;
    }
    return out.str();
}

enum class Running { Pushing, Holding, UltraFart, FoodTutorial, BirdTutorial, Calming, CloseIn };

struct FreezeCase {
    const char* name;
    int level;
    Running running;
};

void PrintTo(const FreezeCase& k, std::ostream* out) { *out << k.name; }

class PlayFreezes : public ::testing::TestWithParam<FreezeCase> {};

TEST_P(PlayFreezes, NothingOfPlayMovesAfterTheEnd) {
    const FreezeCase& k = GetParam();
    const bool tutorial = k.running == Running::FoodTutorial || k.running == Running::BirdTutorial;
    PlayFixture f(k.level, 1, false, /*tutorialsSeen=*/!tutorial);
    f.Still();
    LevelController& c = f.c();
    f.SetBar(150);
    c.ScheduleFilling();  // the bar fills as in play
    f.RunFor(0.5);
    switch (k.running) {
    case Running::Pushing:  // a push seen by the supervisor until he busts it
        c.customerWatching = true;
        f.Down("PushBtn");
        f.RunFor(2);
        break;
    case Running::Holding:  // the raw food eaten during a hold period
        f.Click("HoldBtn");
        f.RunFor(1);
        c.rawFoodObj->SetActive(true);
        c.foodObjBtn->SetActive(true);
        c.foodObjBtn->GetComponent<engine::Button>()->RemoveAllListeners();
        c.foodObjBtn->GetComponent<engine::Button>()->AddListener([&c] { c.ActivateRawFoodGameOver(); });
        f.Click("FoodBtn");
        break;
    case Running::UltraFart:
        f.TapGoodFood();
        f.RunFor(2);
        c.GameOver();
        break;
    case Running::FoodTutorial:
        c.StartCoroutine("ShowFood", c.ShowFood());
        f.Frames(1);
        ASSERT_EQ(engine::Time::timeScale(), 0);
        c.GameOver();
        break;
    case Running::BirdTutorial:
    case Running::Calming:
        c.onlookers[0].watchTimer = 1;
        c.onlookers[0].meter->SetValue(0.5f);
        c.StartCoroutine("ShowBird", c.ShowBird());
        f.RunFor(1);
        if (k.running == Running::BirdTutorial) {
            ASSERT_EQ(engine::Time::timeScale(), 0);
        } else {
            c.ActivateBirdPressed();
            f.RunFor(0.6);
            ASSERT_TRUE(c.decreaseSusBarStarted);
        }
        c.GameOver();
        break;
    case Running::CloseIn:  // the man busts a push, and the waitress walks meanwhile
        c.waitress.moveWaitress = true;
        c.customerIndex = 0;
        c.customerWatching = true;
        f.Down("PushBtn");
        f.RunFor(1.55);
        break;
    }
    ASSERT_TRUE(c.gameOver);
    const std::string ended = PlayNow(f);
    f.RunFor(60);
    EXPECT_EQ(PlayNow(f), ended);
    EXPECT_EQ(f.log.Count("Game Over"), 1);
    EXPECT_LE(f.log.Count("Done!"), 1) << "a blow-out's blast shakes once";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, PlayFreezes,
    ::testing::Values(FreezeCase{"Pushing", 4, Running::Pushing}, FreezeCase{"Holding", 2, Running::Holding},
                      FreezeCase{"UltraFartLevel1", 1, Running::UltraFart},
                      FreezeCase{"UltraFartLevel4", 4, Running::UltraFart},
                      FreezeCase{"FoodTutorial", 1, Running::FoodTutorial},
                      FreezeCase{"BirdTutorial", 3, Running::BirdTutorial},
                      FreezeCase{"CalmingLevel4", 4, Running::Calming}, FreezeCase{"CloseIn", 1, Running::CloseIn}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
