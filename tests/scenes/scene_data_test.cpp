// Builds every scene through the engine, as the game loads them, and checks that the scene
// data holds everything the level controllers read: each field a level uses is set, the
// layout keeps the rules of play (seat order, the waitress's far ends, bar and meter ranges),
// named children and panel buttons exist, and each animator declares what the game sets on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/settings_store.h"
#include "level/button_pressed.h"
#include "level/level_controller.h"
#include "scenes/scene_harness.h"
#include "scenes/scenes.h"
#include "catalogue_levels.h"

using namespace engine;

namespace {

// Pairs each field, hidden object and animator with a small function that reads it from a loaded
// LevelController, then runs those pairs and a set of layout checks against the level scenes.
// FieldsFor, HiddenAtStart and AnimatorsFor build the lists for one level, and the name beside
// each function tells a failure message which entry was wrong. The LevelScene fixture loads the
// scene for its parameter and finds the controller before a test body runs, so the bodies use both
// directly. RowLevel narrows the same fixture to levels 1 and 2. The plain tests and EveryScene
// make their own harness, because they load the menu or one particular level.
LevelController* ControllerOf(const Scene& scene) { return FirstComponent<LevelController>(scene); }

// Climbs the parent chain starting with the object itself, so an object counts as being under
// itself. A null object, or an ancestor the climb never meets, gives false.
bool IsUnder(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// ---- Which fields each level reads ---------------------------------------------------------

template <class T>
bool IsSet(T* p) { return p != nullptr; }
// A list counts as set only when it has entries and none is null. The empty test comes first
// because the loop alone would accept an empty list.
template <class T>
bool IsSet(const std::vector<T*>& v) {
    if (v.empty()) return false;
    for (T* p : v)
        if (!p) return false;
    return true;
}
// Lists of text follow the same rule, with a blank string taking the place of the null pointer:
// one blank entry fails the whole list.
bool IsSet(const std::vector<std::string>& v) {
    if (v.empty()) return false;
    for (auto& s : v)
        if (s.empty()) return false;
    return true;
}
bool IsSet(const std::string& s) { return !s.empty(); }

// One entry of the tables below: the name to print on failure and the test to run. The test takes
// the controller as const, since checking a field must not change it.
struct FieldCheck {
    const char* name;
    std::function<bool(const LevelController&)> isSet;
};
// The member is written once and used twice, as the printed name and as the field to read. The
// field's type picks the IsSet overload, so a field that is neither a pointer, a string nor a list
// of these does not compile until an overload is added.
#define FIELD(member) FieldCheck{#member, [](const LevelController& c) { return IsSet(c.member); }}
// A field that is a part of an onlooker (onlooker.h): its animator, meter or lines.
FieldCheck OnlookerPart(const char* name) {
    // The lambda keeps the pointer and not a copy of the text, so the name must outlive the check.
    // ONLOOKER passes a string literal, which lasts for the whole program.
    return {name, [name](const LevelController& c) {
                // The same name serves to find the onlooker and, below, to choose which part of it
                // to test. An onlooker that is not found counts as an unset field.
                const Onlooker* who = c.OnlookerNamed(name);
                if (!who) return false;
                const std::string_view n = name;
                // The spelling picks the part: "maleSounds" ends in "Sounds" and tests the clips,
                // while "manAnimController" matches neither test and falls through to the
                // animator. "Slider" is searched for anywhere in the name because
                // "middleCharacterSlider1" ends in a digit.
                if (n.ends_with("Sounds")) return IsSet(who->clips);
                if (n.find("Slider") != std::string_view::npos) return IsSet(who->meter);
                return IsSet(who->animator);
            }};
}
// The member exists here only as text, so the compiler cannot catch a misspelling; it shows up as
// a failed check when the test runs. Names such as midddleCharacter1Sounds must keep their three
// d's to match the lookup.
#define ONLOOKER(member) OnlookerPart(#member)
// A field that lives in a part of the level: the waitress, the bird or the fart bar.
#define PART(part, member) FieldCheck{#member, [](const LevelController& c) { return IsSet(c.part.member); }}

// A field belongs here only if each level must set it, because FieldsFor starts from this list
// whatever the level. A field used by some levels goes in one of the narrower lists below.
const std::vector<FieldCheck> kEveryLevel = {
    PART(fartBar, fartProgressBar), PART(fartBar, aboutToBlow), PART(fartBar, aboutToBlowAudioSource), PART(fartBar, holdFartAudioSource),
    PART(fartBar, fartProgressTimerText), PART(fartBar, pressureBar), FIELD(fartAudioSource), FIELD(defaultFartAudioClip),
    FIELD(mediumFartAudio), FIELD(hugeFartAudio), FIELD(fartParticles), FIELD(fartGasParticles),
    FIELD(fartSprites), FIELD(greatTextAnim), FIELD(pushBtn), FIELD(holdBtn), FIELD(playerObj),
    FIELD(playerAnimController), FIELD(foodObj), FIELD(foodObjBtn), FIELD(rawFoodObj), FIELD(UICanvas),
    FIELD(foodObjSpawnPoints), FIELD(foodObjBlocker), FIELD(foodAppearAudioClip), FIELD(rawFoodClickedAudioClip),
    FIELD(ultraFartAudioClip), FIELD(hundredPerCentFartAudioClip), FIELD(extraObjs), FIELD(amazingTextAnim),
    FIELD(ultraFartTexts), FIELD(gameOverFartparticle), FIELD(scoreText), FIELD(scoreTextPrefab),
    FIELD(scoreTextPrefabParent), FIELD(hugeFartTexts), FIELD(levelCompleteAudioClip),
    FIELD(fiveHundredScorePanelText), FIELD(gameOverPanel), FIELD(levelCompletePanel), FIELD(pausePanel),
    FIELD(pauseBtn), FIELD(fadeInOutAnim), FIELD(bgAudioSource), FIELD(thudAudioClip), FIELD(_audio),
    FIELD(dangerWhenSomeoneSeeYou)};
// The levels with a row of seats and a waitress. Here minValue and maxValue go through IsSet like
// the rest, so they are not plain numbers.
const std::vector<FieldCheck> kLevels1And2 = {
    FIELD(animatorObjRef), FIELD(burpAnimatorObjRef), ONLOOKER(leftPersonSlider), ONLOOKER(rightPersonSlider),
    ONLOOKER(middlePersonSlider), FIELD(characters), ONLOOKER(manAnimController), ONLOOKER(womanAnimController),
    ONLOOKER(waitressAnimController), PART(waitress, waitressObj), ONLOOKER(waitressSounds), FIELD(foodObjBlockerBtn),
    FIELD(minValue), FIELD(maxValue), FIELD(fartInfoTextObj), ONLOOKER(maleSounds), ONLOOKER(femaleSounds)};
const std::vector<FieldCheck> kLevel1 = {FIELD(imagesToDisableOnHold), FIELD(kitchen), FIELD(climbUpTableAudioClip)};
const std::vector<FieldCheck> kLevel2 = {
    FIELD(fartBubbleAnim), FIELD(charcterWhenGameOver), FIELD(girlWithMan), FIELD(coupleGirlDefaultSprite),
    FIELD(coupleGirlRotateSprite), FIELD(ultraFartWaves), FIELD(elementsToDisableUltraFart),
    FIELD(charactersUltraFartImage), FIELD(wavesOnWaterAfterUltraFart)};
// These levels have fatMan, where levels 1 and 2 have the row of characters, and they add the
// bird.
const std::vector<FieldCheck> kLevels3And4 = {FIELD(fatMan), PART(bird, objectToMove), PART(bird, birdFlapAudioSource),
                                              PART(bird, birdClickedAudioClip)};
// Each of the four onlookers appears three times, as a meter, an animator and a list of lines. A
// new onlooker needs all three entries to be fully checked.
const std::vector<FieldCheck> kLevel3 = {
    FIELD(animatorObjRef), ONLOOKER(leftCharacterSlider), ONLOOKER(rightCharacterSlider), ONLOOKER(middleCharacterSlider1),
    ONLOOKER(middleCharacterSlider2), FIELD(sittingCharacter), ONLOOKER(leftCustomerAnimController),
    ONLOOKER(rightCustomerAnimController), ONLOOKER(middleCharacterAnimController1),
    ONLOOKER(middleCharacterAnimController2), FIELD(loudSpeakerAnim), ONLOOKER(leftCustomerSounds),
    ONLOOKER(rightCustomerSounds), ONLOOKER(midddleCharacter1Sounds), ONLOOKER(midddleCharacter2Sounds)};
// One watching onlooker, the supervisor, with meter, animator and lines. The toilet characters are
// plain lists on the controller, so they use FIELD and not ONLOOKER.
const std::vector<FieldCheck> kLevel4 = {
    ONLOOKER(supervisorCharacterSlider), FIELD(charcterWhenGameOver), ONLOOKER(supervisorAnimController),
    FIELD(toiletCharAnims), FIELD(toiletCharsAudioSource), ONLOOKER(supervisorSounds)};

// Copies the common list and appends to the copy, so the shared table stays unchanged between
// tests. Level 2, for example, gets kEveryLevel, then kLevels1And2, then kLevel2.
std::vector<FieldCheck> FieldsFor(int level) {
    std::vector<FieldCheck> fields = kEveryLevel;
    auto add = [&fields](const std::vector<FieldCheck>& more) { fields.insert(fields.end(), more.begin(), more.end()); };
    if (level <= 2) add(kLevels1And2);
    if (level == 1) add(kLevel1);
    if (level == 2) add(kLevel2);
    if (level >= 3) add(kLevels3And4);
    if (level == 3) add(kLevel3);
    if (level == 4) add(kLevel4);
    return fields;
}

// Objects that must not show when play starts.
using ObjectOfLevel = std::function<GameObject*(const LevelController&)>;
// Turns a pointer to member into a function that reads that member from whichever controller it is
// given. It fits only GameObject pointers held directly by the controller; those inside fartBar or
// bird need a lambda of their own.
ObjectOfLevel Member(GameObject* LevelController::*m) {
    return [m](const LevelController& c) { return c.*m; };
}
// Begins with the objects hidden in each level and adds the rest by level. An entry may be added
// only for levels that set the object, since the test that uses this list fails on a null pointer.
std::vector<std::pair<const char*, ObjectOfLevel>> HiddenAtStart(int level) {
    std::vector<std::pair<const char*, ObjectOfLevel>> hidden = {
        {"aboutToBlow", [](const LevelController& c) { return c.fartBar.aboutToBlow; }},
        {"greatTextAnim", Member(&LevelController::greatTextAnim)},
        {"amazingTextAnim", Member(&LevelController::amazingTextAnim)},
        {"gameOverFartparticle", Member(&LevelController::gameOverFartparticle)},
        {"foodObj", Member(&LevelController::foodObj)},
        {"foodObjBtn", Member(&LevelController::foodObjBtn)},
        {"rawFoodObj", Member(&LevelController::rawFoodObj)},
        {"foodObjBlocker", Member(&LevelController::foodObjBlocker)},
        {"gameOverPanel", Member(&LevelController::gameOverPanel)},
        {"levelCompletePanel", Member(&LevelController::levelCompletePanel)},
        {"pausePanel", Member(&LevelController::pausePanel)}};
    if (level <= 2) {
        hidden.push_back({"foodObjBlockerBtn", Member(&LevelController::foodObjBlockerBtn)});
        hidden.push_back({"burpAnimatorObjRef", Member(&LevelController::burpAnimatorObjRef)});
    }
    // Stops at level 3 because the field lists do not ask level 4 to set animatorObjRef.
    if (level <= 3) hidden.push_back({"animatorObjRef", Member(&LevelController::animatorObjRef)});
    // Follows the level's own rules and not its number, so a level whose rules gain or lose the
    // figure changes this list without an edit here.
    if (LevelNumbered(level).rules.gameOverFigure) hidden.push_back({"charcterWhenGameOver", Member(&LevelController::charcterWhenGameOver)});
    if (level == 2) {
        hidden.push_back({"fartBubbleAnim", Member(&LevelController::fartBubbleAnim)});
        hidden.push_back({"wavesOnWaterAfterUltraFart", Member(&LevelController::wavesOnWaterAfterUltraFart)});
    }
    if (level >= 3) hidden.push_back({"objectToMove", [](const LevelController& c) { return c.bird.objectToMove; }});
    return hidden;
}

// ---- What each animator must declare -------------------------------------------------------

struct Param {
    const char* name;
    AnimatorParameterType type;
};
constexpr auto B = AnimatorParameterType::Bool;
constexpr auto T = AnimatorParameterType::Trigger;

// What the player's animator needs in each level. AnimatorsFor adds GetCaughtFront for levels 1
// and 2, so it must not be listed here.
const std::vector<Param> kPlayer = {{"HoldFart", B}, {"IsFarting", B}, {"LookLeft", B}, {"LookRight", B},
                                    {"UltimateFartStart", B}, {"GetCaught", T}};
// Shared by the man, the woman and the four onlookers of level 3, so a parameter added here is
// demanded of all of them.
const std::vector<Param> kOnlooker = {{"TurnHead", B}, {"CaughtButNotSuspicious", B}, {"PlayerCaught", B}};
// The supervisor turns with LookBack where the others use TurnHead, so he cannot share kOnlooker
// although PlayerCaught is in both.
const std::vector<Param> kSupervisor = {{"LookBack", B}, {"IsSuspicious", B}, {"PlayerCaught", B}};
const std::vector<Param> kToilet = {{"DoAnticipation", B}, {"DoFart", B}};
// Her two moves are triggers and the rest are switches. The test compares types as well as names,
// so declaring MoveLeft as a Bool would fail.
const std::vector<Param> kWaitress = {{"Wait", B},           {"CatchesFartingFront", B}, {"CatchesFartingLeft", B},
                                      {"CatchesFartingRight", B}, {"PlayerFarted", B},   {"MoveLeft", T},
                                      {"MoveRight", T}};
const std::vector<Param> kFade = {{"Start", T}, {"Stop", T}};

// The animator is fetched through a function because the list is built from a level number alone,
// without a controller at hand.
struct AnimatorCheck {
    const char* field;
    std::function<Animator*(const LevelController&)> get;
    std::vector<Param> params;
};

// Lists the animators of one level, each with the parameters it must declare. The player and the
// fade come first for each level, then the onlookers by level.
std::vector<AnimatorCheck> AnimatorsFor(int level) {
    // Two ways to reach an animator: this one reads a field of the controller, the next one asks
    // for an onlooker by name.
    auto field = [](Animator* LevelController::*m) { return [m](const LevelController& c) { return c.*m; }; };
    auto onlooker = [](const char* name) {
        return [name](const LevelController& c) {
            const Onlooker* who = c.OnlookerNamed(name);
            // A missing onlooker gives null, which the test reports under the field's name before
            // it reads any parameters.
            return who ? who->animator : nullptr;
        };
    };
    // A copy, so that the extra parameter for levels 1 and 2 does not leak into kPlayer and from
    // there into the other levels.
    std::vector<Param> player = kPlayer;
    if (level <= 2) player.push_back({"GetCaughtFront", B});
    std::vector<AnimatorCheck> checks = {{"playerAnimController", field(&LevelController::playerAnimController), player},
                                         {"fadeInOutAnim", field(&LevelController::fadeInOutAnim), kFade}};
    if (level <= 2) {
        checks.push_back({"manAnimController", onlooker("manAnimController"), kOnlooker});
        checks.push_back({"womanAnimController", onlooker("womanAnimController"), kOnlooker});
        checks.push_back({"waitressAnimController", onlooker("waitressAnimController"), kWaitress});
    } else if (level == 3) {
        checks.push_back({"leftCustomerAnimController", onlooker("leftCustomerAnimController"), kOnlooker});
        checks.push_back({"rightCustomerAnimController", onlooker("rightCustomerAnimController"), kOnlooker});
        checks.push_back({"middleCharacterAnimController1", onlooker("middleCharacterAnimController1"), kOnlooker});
        checks.push_back({"middleCharacterAnimController2", onlooker("middleCharacterAnimController2"), kOnlooker});
    } else {
        checks.push_back({"supervisorAnimController", onlooker("supervisorAnimController"), kSupervisor});
        for (int i = 0; i < 3; ++i)
            checks.push_back({"toiletCharAnims[i]",
                              [i](const LevelController& c) {
                                  // The index is checked against the list's size so that a short
                                  // list yields null and a failed assertion, not a read past its
                                  // end.
                                  const auto at = static_cast<size_t>(i);
                                  return c.toiletCharAnims.size() > at ? c.toiletCharAnims[at] : nullptr;
                              },
                              kToilet});
    }
    return checks;
}

// ---- Level scenes --------------------------------------------------------------------------

class LevelScene : public ::testing::TestWithParam<int> {
protected:
    // googletest skips the test body when an assertion here fails fatally, which is why the bodies
    // below use controller without a null check.
    void SetUp() override {
        scene = &harness.Load(level());
        controller = ControllerOf(*scene);
        ASSERT_NE(controller, nullptr);
    }
    int level() const { return GetParam(); }
    GameObject& ControllerObject() const { return controller->gameObject(); }

    // googletest makes a new fixture for each test, so a test that clicks a button or adds a copy
    // works on a scene loaded for it alone. The two pointers below belong to the latest Load and
    // must be taken again after another one.
    SceneHarness harness;
    Scene* scene = nullptr;
    LevelController* controller = nullptr;
};

TEST_P(LevelScene, SetsEveryFieldTheControllerReads) {
    // The list of fields is chosen by the test's parameter, so the controller must agree on which
    // level it is before the results mean anything.
    EXPECT_EQ(controller->level, level());
    // EXPECT and not ASSERT, so that one run names each unset field instead of stopping at the
    // first.
    for (const FieldCheck& field : FieldsFor(level())) EXPECT_TRUE(field.isSet(*controller)) << field.name;
}

TEST_P(LevelScene, CameraWorldCanvasAndOverlayFrameTheLevel) {
    GameObject* camera = scene->Find("Main Camera");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->GetComponent<Camera>(), nullptr);
    // Half the visible height in world units, so the view is 10.1 high. The canvas check further
    // down relies on it: 540 canvas units above the centre are 540 x 10.1 / 1080 = 5.05, the top
    // edge of the view.
    EXPECT_FLOAT_EQ(camera->GetComponent<Camera>()->orthographicSize, 5.05f);

    // The close-in moves the controller's object in world units, starting from the origin.
    GameObject* world = ControllerObject().parent();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(world->GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(world->GetComponent<Canvas>()->renderMode, Canvas::RenderMode::World);
    EXPECT_EQ(ControllerObject().transform().position(), Vector3::Zero());
    // One canvas unit of the 1080-unit height is 10.1 / 1080 world units.
    EXPECT_NEAR(world->transform().TransformPoint({0, 540, 0}).y, 5.05f, 1e-4f);

    GameObject* overlay = scene->Find("Canvas");
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(overlay->GetComponent<Canvas>()->renderMode, Canvas::RenderMode::Overlay);

    // The place and its people move with the close-in; the controls and panels do not.
    std::vector<GameObject*> inWorld = {controller->foodObj, controller->foodObjBtn, controller->rawFoodObj,
                                        &controller->playerObj->gameObject()};
    // Each pair of levels names its people through different fields: waitress and seats here, bird
    // and fatMan in the other branch.
    if (level() <= 2) {
        inWorld.push_back(&controller->waitress.waitressObj->gameObject());
        for (Transform* seat : controller->characters) inWorld.push_back(&seat->gameObject());
    } else {
        inWorld.push_back(controller->bird.objectToMove);
        inWorld.push_back(&controller->fatMan->gameObject());
    }
    // Adds nothing for levels 1 and 2, where the RowLevel test expects this list to be empty.
    for (Transform* t : controller->sittingCharacter) inWorld.push_back(&t->gameObject());
    for (GameObject* o : inWorld) EXPECT_TRUE(IsUnder(o, &ControllerObject())) << o->name;
    // UICanvas is one of these, so it too must lie inside the overlay canvas and stay still while
    // the place moves.
    for (GameObject* o : {&controller->pushBtn->gameObject(), &controller->holdBtn->gameObject(), controller->pauseBtn,
                          controller->gameOverPanel, controller->levelCompletePanel, controller->pausePanel,
                          &controller->fadeInOutAnim->gameObject(), controller->UICanvas})
        EXPECT_TRUE(IsUnder(o, overlay)) << o->name;
    // A narrower rule for the controls of play: they must lie within UICanvas itself. The panels
    // are left out because only the overlay is required of them.
    for (GameObject* o : {&controller->pushBtn->gameObject(), &controller->holdBtn->gameObject(), controller->pauseBtn,
                          &controller->fartBar.fartProgressBar->gameObject(), &controller->scoreText->gameObject()})
        EXPECT_TRUE(IsUnder(o, controller->UICanvas)) << o->name;
}

TEST_P(LevelScene, PushAndHoldButtonsReachTheController) {
    GameObject& push = controller->pushBtn->gameObject();
    GameObject& hold = controller->holdBtn->gameObject();
    // The object's name matters as well as its component: both buttons carry ButtonPressed, and
    // only the push button may be called PushBtn.
    EXPECT_EQ(push.name, "PushBtn");
    EXPECT_NE(hold.name, "PushBtn");
    EXPECT_NE(push.GetComponent<ButtonPressed>(), nullptr);
    EXPECT_NE(hold.GetComponent<ButtonPressed>(), nullptr);
    // The hold period starts from the click, which only the scene wiring delivers.
    EXPECT_EQ(controller->holdBtn->persistentListeners.size(), 1u);
    // The push button must have no click wired in the scene data, unlike the hold button just
    // above with its single one.
    EXPECT_TRUE(controller->pushBtn->persistentListeners.empty());
    // A real click and not a look at the wiring: the flag on this controller changes only if the
    // listener leads to this controller.
    controller->holdBtn->Click();
    EXPECT_TRUE(controller->fartBar.holdFartStarted) << "the click starts a hold period";
    EXPECT_NE(controller->foodObjBtn->GetComponent<Button>(), nullptr);
    if (level() <= 2) {
        EXPECT_NE(controller->foodObjBlockerBtn->GetComponent<Button>(), nullptr);
    }
    if (level() >= 3) {
        EXPECT_NE(controller->bird.objectToMove->GetComponent<Button>(), nullptr);
    }
}

TEST_P(LevelScene, FartBarAndMetersHaveTheirRanges) {
    Slider* bar = controller->fartBar.fartProgressBar;
    EXPECT_EQ(bar->minValue, 0);
    EXPECT_GT(bar->maxValue, 235);  // above the about-to-blow threshold
    EXPECT_EQ(bar->value(), 0);

    std::vector<Slider*> meters;
    // The third meter here is the waitress's own, hanging from her animator's object as the
    // RowLevel test checks.
    if (level() <= 2) meters = {controller->OnlookerNamed("leftPersonSlider")->meter, controller->OnlookerNamed("rightPersonSlider")->meter, controller->OnlookerNamed("middlePersonSlider")->meter};
    if (level() == 3)
        meters = {controller->OnlookerNamed("leftCharacterSlider")->meter, controller->OnlookerNamed("rightCharacterSlider")->meter, controller->OnlookerNamed("middleCharacterSlider1")->meter,
                  controller->OnlookerNamed("middleCharacterSlider2")->meter};
    if (level() == 4) meters = {controller->OnlookerNamed("supervisorCharacterSlider")->meter};
    // A meter runs from 0 to 1, unlike the fart bar above, whose top must exceed 235.
    for (Slider* meter : meters) {
        EXPECT_EQ(meter->minValue, 0);
        EXPECT_EQ(meter->maxValue, 1);
        EXPECT_EQ(meter->value(), 0);
        // Shown only while its onlooker watches.
        EXPECT_FALSE(meter->gameObject().activeSelf());
    }
}

TEST_P(LevelScene, EffectsPanelsAndDistractionsStartHidden) {
    for (auto& [name, member] : HiddenAtStart(level())) {
        GameObject* object = member(*controller);
        // Stops the test on a missing object, because the next line reads through the pointer.
        ASSERT_NE(object, nullptr) << name;
        // Looks at the object's own switch. An object left on beneath a hidden parent still fails,
        // since it would appear as soon as the parent did.
        EXPECT_FALSE(object->activeSelf()) << name;
    }
    // The opposite case: these two must be on from the start. For the text this is only its own
    // switch and does not say whether the panel around it shows.
    EXPECT_TRUE(controller->fiveHundredScorePanelText->activeSelf());
    EXPECT_TRUE(controller->UICanvas->activeSelf());
}

TEST_P(LevelScene, PanelsHaveTheirNamedChildren) {
    GameObject* over = controller->gameOverPanel;
    // Find accepts a path of names separated by slashes, so this text must be inside ScorePanel
    // and not beside it.
    ASSERT_NE(over->Find("ScorePanel/Text"), nullptr);
    EXPECT_NE(over->Find("ScorePanel/Text")->GetComponent<TextMesh>(), nullptr);
    for (const char* button : {"PlayAgainBtn", "BackToMainMenuBtn"}) {
        ASSERT_NE(over->Find(button), nullptr) << button;
        EXPECT_NE(over->Find(button)->GetComponent<Button>(), nullptr) << button;
    }

    GameObject* complete = controller->levelCompletePanel;
    std::vector<const char*> revealed = {"ScorePanel", "ImpressiveImgText", "ShareBtn"};
    // Which button the panel offers comes from the level's rules: with no next level it is
    // MenuBtn, otherwise NextLevel.
    const bool last = !LevelNumbered(level()).rules.hasNextLevel;
    revealed.push_back(last ? "MenuBtn" : "NextLevel");
    for (const char* name : revealed) {
        ASSERT_NE(complete->Find(name), nullptr) << name;
        // The reveal shows them one after another.
        EXPECT_FALSE(complete->Find(name)->activeSelf()) << name;
    }
    // Both buttons were found in the loop above, which also wants them hidden; here each must be
    // clickable once shown.
    for (const char* button : {"ShareBtn", last ? "MenuBtn" : "NextLevel"}) {
        ASSERT_NE(complete->Find(button), nullptr) << button;
        EXPECT_NE(complete->Find(button)->GetComponent<Button>(), nullptr) << button;
    }
    // Only one of the two may exist. A level with a next one that also held MenuBtn would fail
    // here.
    EXPECT_EQ(complete->Find(last ? "NextLevel" : "MenuBtn"), nullptr);

    // The end of play hides the score display as a whole: the score text's parent.
    GameObject* display = controller->scoreText->gameObject().parent();
    ASSERT_NE(display, nullptr);
    // If the score text sat directly in UICanvas, hiding its parent would take the push, hold and
    // pause buttons with it.
    EXPECT_NE(display, controller->UICanvas);
}

TEST_P(LevelScene, ScorePopupTemplateIsCopiedLiveButNeverRunsItself) {
    GameObject& prefab = controller->scoreTextPrefab->gameObject();
    EXPECT_NE(prefab.GetComponent<Text>(), nullptr);
    EXPECT_TRUE(prefab.activeSelf());
    // The template's own switch is on, but a parent that is off keeps it from being live. Turning
    // the template itself off instead would break the copies, which would then start switched off.
    EXPECT_FALSE(prefab.activeInHierarchy());
    // The copy goes under a different parent from the template's, and being live there at once
    // shows that the whole chain above it is switched on.
    GameObject* copy = Instantiate(prefab, &controller->scoreTextPrefabParent->gameObject());
    EXPECT_TRUE(copy->activeInHierarchy());
}

TEST_P(LevelScene, EachAnimatorDeclaresWhatTheGameSetsOnIt) {
    for (const AnimatorCheck& check : AnimatorsFor(level())) {
        Animator* animator = check.get(*controller);
        ASSERT_NE(animator, nullptr) << check.field;
        // Every expected parameter must be declared, in any order. Extra ones on the animator are
        // allowed.
        for (const Param& p : check.params) {
            bool found = false;
            for (auto& declared : animator->parameters())
                if (declared.name == p.name) {
                    // The loop goes on after a match, and a wrong type is reported apart from a
                    // missing name, so the message tells the two mistakes apart.
                    found = true;
                    EXPECT_EQ(declared.type, p.type) << check.field << " " << p.name;
                }
            EXPECT_TRUE(found) << check.field << " lacks " << p.name;
        }
    }
}

TEST_P(LevelScene, VoiceLinesAndClipsHaveTheirCountsAndLengths) {
    // The name goes into messages and the member is used for the lookup; the two are the same text
    // in the entries below.
    struct Lines {
        const char* name;
        const char* member;  // the field name of an onlooker's lines
        size_t count;
    };
    std::vector<Lines> lines;
    if (level() <= 2)
        lines = {{"maleSounds", "maleSounds", 12},
                 {"femaleSounds", "femaleSounds", 12},
                 {"waitressSounds", "waitressSounds", 12}};
    if (level() == 3)
        lines = {{"leftCustomerSounds", "leftCustomerSounds", 2},
                 {"rightCustomerSounds", "rightCustomerSounds", 12},
                 {"midddleCharacter1Sounds", "midddleCharacter1Sounds", 10},
                 {"midddleCharacter2Sounds", "midddleCharacter2Sounds", 9}};
    // These are exact counts and not minimums, so adding or removing a line in the scene data
    // means changing the number here too.
    if (level() == 4) lines = {{"supervisorSounds", "supervisorSounds", 18}};
    for (const Lines& l : lines) {
        const auto& clips = controller->OnlookerNamed(l.member)->clips;
        EXPECT_EQ(clips.size(), l.count) << l.name;
        for (AudioClip* clip : clips) {
            // A null clip ends the test, since its length is read next.
            ASSERT_NE(clip, nullptr) << l.name;
            // Routines wait for a line's end; a line must take time to say.
            EXPECT_GE(clip->length, 0.8f) << clip->name;
            EXPECT_LE(clip->length, 2.5f) << clip->name;
        }
    }
    // The push starts from the clip the fart source holds when the scene starts.
    EXPECT_EQ(controller->defaultFartAudioClip, controller->fartAudioSource->clip);
    // The default, medium and huge sounds share one range, from 1 to 4 seconds with both ends
    // allowed.
    for (AudioClip* fart : {controller->fartAudioSource->clip, controller->mediumFartAudio, controller->hugeFartAudio}) {
        EXPECT_GE(fart->length, 1.0f) << fart->name;
        EXPECT_LE(fart->length, 4.0f) << fart->name;
    }
    EXPECT_GT(controller->hundredPerCentFartAudioClip->length, 0) << "the blast waits for its end";
    EXPECT_LT(controller->dangerWhenSomeoneSeeYou->length, 1.0f);
    EXPECT_TRUE(controller->bgAudioSource->loop);
    // Only level 4 is required to fill this list. Where it is empty the loop passes without
    // checking anything.
    for (AudioSource* noise : controller->toiletCharsAudioSource) EXPECT_NE(noise->clip, nullptr);
}

TEST_P(LevelScene, FoodAppearsAtItsSpawnPointsInOneCoordinateSpace) {
    // Local positions are relative to the parent. With the food, its button, the raw food and the
    // spawn points under one parent, a spawn point's local position means the same place for each
    // of them.
    GameObject* parent = controller->foodObj->parent();
    for (Transform* spawn : controller->foodObjSpawnPoints) {
        EXPECT_EQ(spawn->gameObject().parent(), parent);
    }
    EXPECT_EQ(controller->rawFoodObj->parent(), parent);
    EXPECT_EQ(controller->foodObjBtn->parent(), parent);
}

TEST_P(LevelScene, TheImagesTheSceneDimsExist) {
    // Every extra object, and each of its direct children, carries a picture to tint.
    for (Transform* extra : controller->extraObjs)
        for (auto& child : extra->gameObject().children())
            EXPECT_NE(child->GetComponent<Image>(), nullptr) << extra->gameObject().name << "/" << child->name;
    if (level() <= 2) {
        // Her picture moves with her: the object she walks as, or a picture under it.
        EXPECT_NE(controller->waitress.animator->gameObject().GetComponent<Image>(), nullptr);
        // IsUnder also accepts the object itself, which covers the case where she walks as the
        // very object that carries the picture.
        EXPECT_TRUE(IsUnder(&controller->waitress.animator->gameObject(), &controller->waitress.waitressObj->gameObject()));
        // The man and the woman are tinted through their pictures "BlackMan" and "Girl".
        Transform* man = controller->characters[1]->Find("BlackMan");
        // Seat 1 is the man, seat 2 the player and seat 3 the woman, the order that the RowLevel
        // test checks from left to right.
        Transform* woman = controller->characters[3]->Find("Girl");
        ASSERT_NE(man, nullptr);
        ASSERT_NE(woman, nullptr);
        EXPECT_NE(man->gameObject().GetComponent<Image>(), nullptr);
        EXPECT_NE(woman->gameObject().GetComponent<Image>(), nullptr);
    }
    if (level() == 2) {
        for (GameObject* picture : controller->charactersUltraFartImage) {
            EXPECT_NE(picture->GetComponent<Image>(), nullptr);
        }
        // Looked up on seat 2, the player's, unlike the pictures in the list above.
        EXPECT_NE(controller->characters[2]->Find("WaterBlank"), nullptr);
        EXPECT_NE(controller->girlWithMan->GetComponent<Image>(), nullptr);
        EXPECT_NE(controller->girlWithMan->GetComponent<Animator>(), nullptr);
    }
    if (level() == 3) {
        // Each onlooker resolves to the picture the dimming rule picks for it.
        for (Transform* onlooker : controller->sittingCharacter) {
            GameObject& o = onlooker->gameObject();
            // Stays null when none of the cases below applies, so an onlooker with an unforeseen
            // name or layout fails the check.
            Image* tinted = nullptr;
            // The order decides: a child "Family" comes first, then "Croc", and the onlooker's own
            // picture counts only when its name contains "Lion" or "Gorilla". A "Family" without
            // an Image fails at once, because the later cases are not tried after it.
            if (Transform* family = onlooker->Find("Family")) tinted = family->gameObject().GetComponent<Image>();
            else if (Transform* croc = onlooker->Find("Croc")) tinted = croc->gameObject().GetComponent<Image>();
            else if (o.name.find("Lion") != std::string::npos || o.name.find("Gorilla") != std::string::npos)
                tinted = o.GetComponent<Image>();
            EXPECT_NE(tinted, nullptr) << o.name;
        }
    }
    if (level() == 4) {
        EXPECT_NE(controller->OnlookerNamed("supervisorAnimController")->animator->gameObject().GetComponent<Image>(), nullptr);
    }
}

TEST_P(LevelScene, ThePlayersPictureAndGameOverFigure) {
    // Levels 1 and 2 keep the player in the row at seat 2; the others have a separate fatMan.
    // Either one must hold a child "Character".
    Transform* seat = level() <= 2 ? controller->characters[2] : controller->fatMan;
    Transform* picture = seat->Find("Character");
    ASSERT_NE(picture, nullptr);
    // The controller's player object, the picture and the animator must all sit on one object, so
    // that moving, tinting and animating act on the same figure.
    EXPECT_EQ(controller->playerObj, picture);
    EXPECT_NE(picture->gameObject().GetComponent<Image>(), nullptr);
    EXPECT_EQ(&controller->playerAnimController->gameObject(), &picture->gameObject());
    // The figure takes the picture's place and flies off in the seat's coordinates.
    if (level() == 2 || level() == 4) {
        EXPECT_EQ(controller->charcterWhenGameOver->parent(), &seat->gameObject());
    }
}

// Runs each LevelScene test once for every level in the catalogue; the parameter 3, for example,
// gives the test name the ending "Level3".
INSTANTIATE_TEST_SUITE_P(SceneData, LevelScene, ::testing::ValuesIn(CatalogueLevels()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// ---- The row of seats (levels 1-2) and the seated onlookers (level 3) ----------------------

class RowLevel : public LevelScene {};

// Checks the order of the seats by position and not by index alone, then that the row reaches
// beyond the man and the woman on both sides.
TEST_P(RowLevel, ManPlayerAndWomanSitLeftToRightWithTheWaitressRowEndsBeyond) {
    const auto& seats = controller->characters;
    // Guards the indexing up to 3. The checks on the ends ask for more: neither end can be the
    // man, the player or the woman, so a passing row has at least five seats.
    ASSERT_GE(seats.size(), 4u);
    const float L = seats[1]->localPosition.x, P = seats[2]->localPosition.x, R = seats[3]->localPosition.x;
    EXPECT_LT(L, P);
    EXPECT_LT(P, R);
    // Starts from the man and the woman and widens over all seats, so the far ends may stand
    // anywhere in the list.
    float leftEnd = L, rightEnd = R;
    for (Transform* seat : seats) {
        leftEnd = std::min(leftEnd, seat->localPosition.x);
        rightEnd = std::max(rightEnd, seat->localPosition.x);
        // She walks to a seat's local position, so she shares the seats' coordinates.
        EXPECT_EQ(seat->parent(), controller->waitress.waitressObj->parent());
    }
    // From beyond either end she starts watching only once she is past the outer customer.
    EXPECT_LT(leftEnd, L - 100);
    // The margin is strict. With the woman at 300, an end at 400 fails and one at 401 passes.
    EXPECT_GT(rightEnd, R + 100);

    // The controller adds the man and the woman as its seated onlookers: each shows its meter.
    EXPECT_EQ(seats[1]->Find("Slider")->gameObject().GetComponent<Slider>(), controller->OnlookerNamed("leftPersonSlider")->meter);
    EXPECT_EQ(seats[3]->Find("Slider")->gameObject().GetComponent<Slider>(), controller->OnlookerNamed("rightPersonSlider")->meter);
    EXPECT_TRUE(IsUnder(&controller->OnlookerNamed("manAnimController")->animator->gameObject(), &seats[1]->gameObject()));
    EXPECT_TRUE(IsUnder(&controller->OnlookerNamed("womanAnimController")->animator->gameObject(), &seats[3]->gameObject()));
    // Her meter is a direct child of the object that carries her animator, so it moves along with
    // her.
    EXPECT_EQ(controller->OnlookerNamed("middlePersonSlider")->meter->gameObject().parent(), &controller->waitress.animator->gameObject());
    // The two lists are alternatives: the row levels use characters and leave this one empty.
    EXPECT_TRUE(controller->sittingCharacter.empty());
}

// Only tests declared for RowLevel run here. Those declared for LevelScene are not repeated,
// although the fixture is inherited from it.
INSTANTIATE_TEST_SUITE_P(SceneData, RowLevel, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// The position in sittingCharacter is what ties an onlooker to its meter and animator, so
// reordering that list in the scene data breaks the pairing.
TEST(SceneData, ZooOnlookersAreListedInWatchOrderWithTheirMeters) {
    SceneHarness harness;
    LevelController* c = ControllerOf(harness.Load(3));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->sittingCharacter.size(), 4u);
    // In the order left, right, first middle, second middle. The animators below must keep the
    // same order, since one index reads both.
    const Slider* meters[] = {c->OnlookerNamed("leftCharacterSlider")->meter, c->OnlookerNamed("rightCharacterSlider")->meter, c->OnlookerNamed("middleCharacterSlider1")->meter,
                              c->OnlookerNamed("middleCharacterSlider2")->meter};
    const Animator* animators[] = {c->OnlookerNamed("leftCustomerAnimController")->animator, c->OnlookerNamed("rightCustomerAnimController")->animator,
                                   c->OnlookerNamed("middleCharacterAnimController1")->animator, c->OnlookerNamed("middleCharacterAnimController2")->animator};
    for (size_t i = 0; i < 4; ++i) {
        Transform* onlooker = c->sittingCharacter[i];
        ASSERT_NE(onlooker->Find("Slider"), nullptr) << i;
        EXPECT_EQ(onlooker->Find("Slider")->gameObject().GetComponent<Slider>(), meters[i]) << i;
        EXPECT_TRUE(IsUnder(&animators[i]->gameObject(), &onlooker->gameObject())) << i;
    }
    // Left and right are the outer onlookers, the middle ones nearer the player.
    auto x = [c](size_t i) { return c->sittingCharacter[i]->localPosition.x; };
    // From left to right the list's indices read 0, 2, 3, 1, because the two outer onlookers come
    // first in the list.
    EXPECT_LT(x(0), x(2));
    EXPECT_LT(x(2), x(3));
    EXPECT_LT(x(3), x(1));
}

TEST(SceneData, OfficeHasThreeToiletCharactersAndABirdAtTheStartOfItsFlight) {
    SceneHarness harness;
    LevelController* c = ControllerOf(harness.Load(4));
    ASSERT_NE(c, nullptr);
    // Both lists must have three entries before the loop reads them in pairs: sound i has to lie
    // under character i.
    ASSERT_EQ(c->toiletCharAnims.size(), 3u);
    ASSERT_EQ(c->toiletCharsAudioSource.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(IsUnder(&c->toiletCharsAudioSource[i]->gameObject(), &c->toiletCharAnims[i]->gameObject())) << i;
    EXPECT_EQ(c->OnlookerNamed("supervisorCharacterSlider")->meter->gameObject().parent(), &c->OnlookerNamed("supervisorAnimController")->animator->gameObject());
    // Loads further scenes with the same harness, so each pass takes the controller from the scene
    // just loaded and leaves c alone.
    for (int level : {3, 4}) {
        LevelController* withBird = ControllerOf(harness.Load(level));
        ASSERT_NE(withBird, nullptr);
        // An exact match with the position in the level's rules, and a local one, so it holds only
        // relative to the bird's parent.
        EXPECT_EQ(withBird->bird.objectToMove->transform().localPosition, RulesFor(level).birdDefaultPos) << level;
        // It flies in the place, which the close-in moves: under the controller's object.
        EXPECT_TRUE(IsUnder(withBird->bird.objectToMove, &withBird->gameObject())) << level;
    }
}

// ---- Every scene ---------------------------------------------------------------------------

TEST(SceneData, RegistersTheMenuAndTheFourLevelsByIndexAndName) {
    SceneHarness harness;
    // The menu takes index 0, so level n has index n. LevelScene depends on this when it passes
    // its level number straight to Load.
    ASSERT_EQ(harness.engine.SceneCount(), 5);
    const char* names[] = {"Menu", "Level1", "Level2", "Level3", "Level4"};
    for (int i = 0; i < 5; ++i) {
        // Checked in both directions, from index to name and from name back to index, so two
        // scenes that swapped places would be noticed.
        EXPECT_EQ(harness.engine.SceneName(i), names[i]);
        EXPECT_EQ(harness.engine.SceneIndex(names[i]), i);
    }
}

TEST(SceneData, MenuPlaceholderHasItsStartButtonAndFade) {
    SceneHarness harness;
    Scene& menu = harness.Load(0);
    // The menu has no level controller, so the LevelScene fixture cannot be used for it: its SetUp
    // would fail.
    EXPECT_EQ(ControllerOf(menu), nullptr);
    ASSERT_NE(menu.FindAnywhere("StartBtn"), nullptr);
    EXPECT_NE(menu.FindAnywhere("StartBtn")->GetComponent<Button>(), nullptr);
    ASSERT_NE(menu.FindAnywhere("Fade"), nullptr);
    Animator* fade = menu.FindAnywhere("Fade")->GetComponent<Animator>();
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(fade->HasParameter("Start"));
    EXPECT_TRUE(fade->HasParameter("Stop"));
    ASSERT_NE(menu.Find("Main Camera"), nullptr);
    EXPECT_NE(menu.Find("Main Camera")->GetComponent<Camera>(), nullptr);
}

// Needs no controller, which lets the same test run on the menu and on the levels.
class EveryScene : public ::testing::TestWithParam<int> {};

// The front end draws and hit-tests by these rectangles and sprite names.
TEST_P(EveryScene, EveryVisibleElementHasASizeAndEveryPictureASprite) {
    SceneHarness harness;
    Scene& scene = harness.Load(GetParam());
    std::vector<Component*> all;
    scene.CollectComponents(all);
    int visible = 0;
    for (Component* c : all) {
        // The kinds of component that take up space on screen. Others, such as an animator or a
        // sound source, are skipped because their objects need no size.
        const bool drawn = dynamic_cast<Image*>(c) || dynamic_cast<Text*>(c) || dynamic_cast<Button*>(c) ||
                           dynamic_cast<Slider*>(c) || dynamic_cast<InputField*>(c);
        if (!drawn) continue;
        ++visible;
        const Vector2 size = c->transform().size;
        EXPECT_TRUE(size.x > 0 && size.y > 0) << c->gameObject().name << " " << c->TypeName();
        auto* image = dynamic_cast<Image*>(c);
        // Only an Image must name a sprite; for the other kinds the cast gives null and the check
        // passes.
        EXPECT_TRUE(!image || !image->sprite.empty()) << c->gameObject().name;
    }
    // Without this a scene with nothing to draw would pass, since the loop would have checked
    // nothing.
    EXPECT_GT(visible, 0);
}

INSTANTIATE_TEST_SUITE_P(SceneData, EveryScene, ::testing::ValuesIn(CatalogueScenes()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Scene" + std::to_string(info.param); });

} // namespace
