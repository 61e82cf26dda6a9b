// Tests of the scene widgets: the follower keeps its height and takes the player's x after
// everyone has moved; the light's intensity is three times its window's mean, starts dark,
// stays within 3 and leaves the play's random numbers alone; the do-nothing widgets sit where
// the scenes need them.
#include "menu/scene_widgets.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/settings_store.h"
#include "level/level_controller.h"
#include "scenes/scenes.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60.0;

// Moves its object to a place during the per-frame updates, as a level moves the player.
class Mover : public ComponentOf<Mover> {
public:
    Vector3 to;
    void Update() override { transform().SetPosition(to); }
    const char* TypeName() const override { return "Mover"; }
};

TEST(FolowParent, TakesThePlayersXKeepsItsYAndLandsOnZZero) {
    Engine engine;
    GameObject* follower = nullptr;
    engine.RegisterScene(0, "S", [&](Scene& s) {
        // The follower comes first in scene order: it must still see this frame's move.
        follower = s.CreateObject("Shadow");
        follower->transform().localPosition = {5, 7, 2};
        GameObject* player = s.CreateObject("Player");
        player->AddComponent<Mover>()->to = {-3, 1, 0};
        follower->AddComponent<FolowParent>()->player = player;
    });
    engine.LoadScene(0);
    engine.Step(kDt);
    EXPECT_EQ(follower->transform().position(), (Vector3{-3, 7, 0}));
}

TEST(FolowParent, WorksInWorldCoordinatesUnderAScaledParent) {
    Engine engine;
    GameObject* follower = nullptr;
    GameObject* player = nullptr;
    engine.RegisterScene(0, "S", [&](Scene& s) {
        GameObject* canvas = s.CreateObject("Canvas");
        canvas->transform().localScale = {0.01f, 0.01f, 1};
        player = canvas->AddChild("Player");
        player->transform().localPosition = {300, 100, 0};
        follower = canvas->AddChild("Shadow");
        follower->transform().localPosition = {-200, -400, 0};
        follower->AddComponent<FolowParent>()->player = player;
    });
    engine.LoadScene(0);
    engine.Step(kDt);
    EXPECT_NEAR(follower->transform().position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(follower->transform().position().y, -4.0f, 1e-5f);
}

class FlickeringLightTest : public ::testing::Test {
protected:
    FlickeringLightTest() {
        engine.RegisterScene(0, "S", [this](Scene& s) {
            GameObject* lamp = s.CreateObject("Lamp");
            light = lamp->AddComponent<Light>();
            light->intensity = 1;
            flicker = lamp->AddComponent<Flickering_Light>();
            flicker->flickerLight = light;
        });
    }
    Engine engine;
    Light* light = nullptr;
    Flickering_Light* flicker = nullptr;
};

TEST_F(FlickeringLightTest, IntensityIsThreeTimesTheWindowMeanFromADarkStart) {
    engine.LoadScene(0);
    engine.Step(kDt);
    const float first = flicker->smoothing.back();
    EXPECT_FLOAT_EQ(light->intensity, 3 * first / 40);
    EXPECT_LE(light->intensity, 3.0f / 40);
    for (int frame = 2; frame <= 600; ++frame) {
        engine.Step(kDt);
        float sum = 0;
        for (float s : flicker->smoothing) {
            EXPECT_GE(s, 0.0f);
            EXPECT_LE(s, 1.0f);
            sum += s;
        }
        ASSERT_NEAR(light->intensity, 3 * sum / 40, 1e-5f) << frame;
        ASSERT_LE(light->intensity, 3.0f) << frame;
        // Over the first 40 frames the window fills from the dark start.
        if (frame < 40) {
            EXPECT_LE(light->intensity, 3.0f * static_cast<float>(frame) / 40) << frame;
        }
    }
    EXPECT_EQ(flicker->smoothing.size(), 40u);
}

TEST_F(FlickeringLightTest, WindowLengthSetsTheSmoothingAndAWindowOfOneIsRaw) {
    engine.LoadScene(0);
    flicker->smoothing.assign(1, 0.5f);
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(light->intensity, 3 * flicker->smoothing[0]);
}

TEST_F(FlickeringLightTest, DoesNotShiftTheRandomNumbersOfAPlay) {
    Random::Seed(42);
    std::vector<int> alone;
    for (int i = 0; i < 20; ++i) alone.push_back(Random::Range(0, 1000));

    Random::Seed(42);
    engine.LoadScene(0);
    std::vector<int> withLight;
    for (int i = 0; i < 20; ++i) {
        engine.Step(kDt);
        withLight.push_back(Random::Range(0, 1000));
    }
    EXPECT_EQ(withLight, alone);
    EXPECT_GT(light->intensity, 0.0f);
}

// The widgets the scenes carry, found where the animations and the scene look for them.
TEST(SceneWidgets, TheLevelScenesCarryThem) {
    auto store = SettingsStore::InMemory();
    Engine engine;
    engine.settings = store.get();
    RegisterGameScenes(engine);
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(level);
        engine.LoadScene(level);
        Scene& scene = *engine.ActiveScene();
        LevelController* c = RunningLevelController();
        ASSERT_NE(c, nullptr);
        // The animation event sits on the player's picture.
        ASSERT_NE(c->playerAnimController, nullptr);
        EXPECT_NE(c->playerAnimController->gameObject().GetComponent<HandlePlayerAnimationEvent>(), nullptr);
        EXPECT_NE(scene.Find("Main Camera")->GetComponent<PinchableZoom>(), nullptr);
        if (level == 1) {
            auto* voices = scene.FindAnywhere("Sounds")->GetComponent<AudioManager>();
            ASSERT_NE(voices, nullptr);
            EXPECT_NE(voices->blackManAudio, nullptr);
            EXPECT_NE(voices->ladyAudio, nullptr);
        }
        if (level >= 3) {
            GameObject* shadow = scene.FindAnywhere("PlayerShadow");
            ASSERT_NE(shadow, nullptr);
            auto* follow = shadow->GetComponent<FolowParent>();
            ASSERT_NE(follow, nullptr);
            EXPECT_EQ(follow->player, &c->playerAnimController->gameObject());
        }
        if (level == 4) {
            GameObject* lamp = scene.FindAnywhere("CeilingLight");
            ASSERT_NE(lamp, nullptr);
            auto* flicker = lamp->GetComponent<Flickering_Light>();
            ASSERT_NE(flicker, nullptr);
            EXPECT_EQ(flicker->flickerLight, lamp->GetComponent<Light>());
        }
    }
}

} // namespace
