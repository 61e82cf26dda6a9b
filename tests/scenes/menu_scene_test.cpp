// Builds the menu scene as the game loads it and checks its data: every field the menu reads is
// set, each level entry sits under its selection frame beside its "Img" picture, the ant walks
// under the same parent as its waypoints, and every button of the page is wired to something.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/settings_store.h"
#include "menu/start_menu.h"
#include "engine/prefs.h"
#include "scenes/scenes.h"
#include "scenes/sound_screen_buttons.h"
#include "services/firebase_manager.h"

using namespace engine;

namespace {

class MenuScene : public ::testing::Test {
protected:
    MenuScene() {
        engine.settings = store.get();
        RegisterGameScenes(engine);
        engine.LoadScene(0);
        menu = StartMenu::Instance.Get();
    }
    std::unique_ptr<SettingsStore> store = SettingsStore::InMemory();
    Engine engine;
    StartMenu* menu = nullptr;
};

TEST_F(MenuScene, EveryFieldTheMenuReadsIsSet) {
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(engine.ActiveScene()->name, "Menu");
    EXPECT_NE(menu->startGameButton, nullptr);
    ASSERT_NE(menu->fadeInOutAnim, nullptr);
    EXPECT_TRUE(menu->fadeInOutAnim->HasParameter("Start"));
    EXPECT_TRUE(menu->fadeInOutAnim->HasParameter("Stop"));
    EXPECT_NE(menu->antObj, nullptr);
    EXPECT_GE(menu->wayPoints.size(), 2u);
    ASSERT_NE(menu->windlogImg, nullptr);
    EXPECT_FALSE(menu->htpSprite.empty());
    EXPECT_NE(menu->htpSprite, menu->windlogImg->sprite);
    EXPECT_FALSE(menu->objsToDisable.empty());
    ASSERT_NE(menu->menuBtn, nullptr);
    ASSERT_NE(menu->htpBtn, nullptr);
    EXPECT_FALSE(menu->menuBtn->activeSelf());
    EXPECT_TRUE(menu->htpBtn->activeSelf());
    EXPECT_NE(menu->pageTurnAudioClip, nullptr);
    EXPECT_NE(menu->gameObject().GetComponent<AudioSource>(), nullptr);
    ASSERT_NE(menu->storyModeBtnBG, nullptr);
    ASSERT_NE(menu->onlineModeBtnBG, nullptr);
    EXPECT_NE(menu->storyModeBtnBG->enabled, menu->onlineModeBtnBG->enabled);
    EXPECT_FALSE(menu->buttons.empty());
    // The settings row leaves the rules page with the rest (it stood over its pictures).
    const auto goes = [&](const char* name) {
        for (GameObject* o : menu->objsToDisable)
            if (o->name == name) return true;
        return false;
    };
    EXPECT_TRUE(goes("SoundBtn"));
    EXPECT_TRUE(goes("VibrationBtn"));
    for (GameObject* o : menu->objsToDisable) {
        EXPECT_NE(o, menu->menuBtn);
        EXPECT_NE(o, menu->htpBtn);
        EXPECT_NE(o, &menu->antObj->gameObject()) << "the ant stays on either page";
    }
    EXPECT_NE(FirebaseManager::Instance.Get(), nullptr);
}

TEST_F(MenuScene, FourLevelEntriesEachUnderItsFrameBesideItsPicture) {
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->levels.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Transform* entry = menu->levels[i];
        ASSERT_NE(entry->parent(), nullptr);
        EXPECT_NE(entry->parent()->gameObject().GetComponent<Image>(), nullptr) << "the selection frame";
        Transform* picture = entry->parent()->Find("Img");
        ASSERT_NE(picture, nullptr);
        EXPECT_NE(picture->gameObject().GetComponent<Image>(), nullptr);
        EXPECT_NE(entry->gameObject().GetComponent<Button>(), nullptr);
        // Every level's picture shows at the same place.
        EXPECT_EQ(picture->position(), menu->levels[0]->parent()->Find("Img")->position());
    }
}

TEST_F(MenuScene, TheAntAndItsWaypointsShareOneParent) {
    ASSERT_NE(menu, nullptr);
    for (Transform* waypoint : menu->wayPoints) EXPECT_EQ(waypoint->parent(), menu->antObj->parent());
    EXPECT_NE(menu->antObj->localPosition, menu->wayPoints[0]->localPosition);
}

TEST_F(MenuScene, EveryButtonIsWired) {
    ASSERT_NE(menu, nullptr);
    engine.Step(1.0 / 60);  // the menu adds Start's click when it starts
    std::vector<Component*> all;
    engine.ActiveScene()->CollectComponents(all);
    int count = 0;
    for (Component* c : all)
        if (auto* button = dynamic_cast<Button*>(c)) {
            ++count;
            EXPECT_TRUE(!button->persistentListeners.empty() || button->ListenerCount() > 0) << c->gameObject().name;
        }
    // Four levels, levels, start, two modes, share, review, how-to-play, back, sound, vibration
    // (and full screen only where the front end can: not here).
    EXPECT_EQ(count, 14);
    for (Button* b : menu->buttons) EXPECT_NE(&b->gameObject(), menu->menuBtn);
}

// A phone has no M or F11 key: the menu's buttons turn the stored "Muted" and "Vibration" over
// (the picture says which, whoever changed it) and ask the front end for full screen, where it has said it can.
TEST_F(MenuScene, SoundVibrationAndFullScreenButtonsWorkWithoutKeys) {
    ASSERT_NE(menu, nullptr);
    engine.Step(1.0 / 60);
    GameObject* sound = engine.ActiveScene()->FindAnywhere("SoundBtn");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(engine.ActiveScene()->FindAnywhere("FullScreenBtn"), nullptr);
    auto picture = [&] { return sound->GetComponent<Image>()->sprite; };
    EXPECT_EQ(picture(), "btn_sound_on");
    for (const auto& click : sound->GetComponent<Button>()->persistentListeners) click();
    EXPECT_EQ(PlayerPrefs::GetInt("Muted", 0), 1);
    engine.Step(1.0 / 60);
    EXPECT_EQ(picture(), "btn_sound_off");
    scenes::ToggleMuted();  // the M key's way
    engine.Step(1.0 / 60);
    EXPECT_EQ(PlayerPrefs::GetInt("Muted", 0), 0);
    EXPECT_EQ(picture(), "btn_sound_on");

    // Vibration the same way, on unless turned off.
    GameObject* vibration = engine.ActiveScene()->FindAnywhere("VibrationBtn");
    ASSERT_NE(vibration, nullptr);
    auto vibrationPicture = [&] { return vibration->GetComponent<Image>()->sprite; };
    EXPECT_EQ(vibrationPicture(), "btn_vibration_on");
    for (const auto& click : vibration->GetComponent<Button>()->persistentListeners) click();
    EXPECT_EQ(PlayerPrefs::GetInt("Vibration", 1), 0);
    engine.Step(1.0 / 60);
    EXPECT_EQ(vibrationPicture(), "btn_vibration_off");

    int toggled = 0;
    scenes::SetFullScreenToggle([&toggled] { ++toggled; });
    engine.LoadScene(0);
    engine.Step(1.0 / 60);
    GameObject* screen = engine.ActiveScene()->FindAnywhere("FullScreenBtn");
    ASSERT_NE(screen, nullptr);
    for (const auto& click : screen->GetComponent<Button>()->persistentListeners) click();
    scenes::SetFullScreenToggle(nullptr);
    EXPECT_EQ(toggled, 1);
}

} // namespace
