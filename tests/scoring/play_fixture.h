// A level for the tests of scoring, the specials and the end of play: the level fixture with
// the recording platform clients installed, and a few ways to set a play up.
#pragma once
#include "../level/level_fixture.h"
#include "../services/recorded_services.h"
#include "scoring/move_up_and_fade.h"

struct PlayFixture : LevelFixture {
    RecordedServices services{engine};

    explicit PlayFixture(int level, uint64_t seed = 1, bool signedIn = false, bool tutorialsSeen = true)
        : LevelFixture(level, seed, signedIn, tutorialsSeen) {}

    // No food and no bird from now on, unless a test brings them (they are scheduled at 2.2 s).
    void NoDistractions() {
        LevelController& controller = c();
        controller.CancelInvoke("ShowFoodAfterDelay");
        controller.StopCoroutine("ShowFood");
        controller.CancelInvoke("ShowBirdAfterDelay");
        controller.StopCoroutine("ShowBird");
        controller.foodObj->SetActive(false);
        controller.rawFoodObj->SetActive(false);
        controller.foodObjBtn->SetActive(false);
    }
    // From 2.3 s: nobody watches, nothing distracts, and the bar stays where a test puts it.
    void Still() {
        Quiet();
        RunUntil(2.3);
        NoDistractions();
        c().CancelInvoke("FillIncomingFartBar");
        RunFor(1);  // the running fill animation ends
    }
    void SetBar(float value) {
        c().fartBar.fartProgress = value;
        c().fartBar.fartProgressBar->SetValue(value);
    }
    // A push held for a whole number of frames.
    void Push(int frames) {
        Down("PushBtn");
        Frames(frames - 1);
        Up("PushBtn");
    }
    // The good food on screen, as ShowFood leaves it, and tapped.
    void TapGoodFood() {
        LevelController& controller = c();
        controller.foodObj->SetActive(true);
        controller.foodObjBtn->SetActive(true);
        Click("FoodBtn");
    }
    int FloatingTexts() {
        int n = 0;
        for (auto& child : c().scoreTextPrefabParent->gameObject().children())
            if (!child->destroyPending && child->GetComponent<MoveUpAndFade>()) ++n;
        return n;
    }
};
