// A level scene on the simulated clock, for tests: loads the level at time 0 with a seed,
// steps fixed 1/60 s frames and presses controls the way a player does.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "level/level_controller.h"
#include "scenes/scenes.h"
#include "services/google_play_games_manager.h"

struct LevelFixture {
    static constexpr double kDt = 1.0 / 60.0;
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::InMemory();
    engine::CaptureLogSink log;
    engine::Engine engine;

    // `tutorialsSeen`: the three first-time tutorials count as seen, so that none freezes the
    // play unless a test asks for it.
    explicit LevelFixture(int level, uint64_t seed = 1, bool signedIn = false, bool tutorialsSeen = true) {
        engine::Random::Seed(seed);
        Global::currentLevel = 0;
        GooglePlayGamesManager::isConnectedToGooglePlayServices = signedIn;
        engine.settings = store.get();
        if (tutorialsSeen)
            for (const char* key : {"FirstTimeLoaded", "FirstTimeRawFoodLoaded", "FirstTimeBirdLoaded"})
                store->SetInt(key, 1);
        RegisterGameScenes(engine);
        engine.LoadScene(level);
    }
    ~LevelFixture() { GooglePlayGamesManager::isConnectedToGooglePlayServices = false; }

    LevelController& c() {
        LevelController* controller = RunningLevelController();
        EXPECT_NE(controller, nullptr);
        return *controller;
    }
    double now() const { return engine.unscaledTime; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    // Runs frames until the unscaled clock reaches t (the first frame at or after t).
    void RunUntil(double t) {
        while (engine.unscaledTime + 1e-9 < t) engine.Step(kDt);
    }
    void RunFor(double seconds) { RunUntil(engine.unscaledTime + seconds); }
    engine::GameObject* Obj(std::string_view name) {
        engine::GameObject* o = engine.ActiveScene()->FindAnywhere(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    // One frame with the press applied in its input step.
    void Down(std::string_view name) { engine.QueuePointerDown(Obj(name)); Frames(1); }
    void Up(std::string_view name) { engine.QueuePointerUp(Obj(name)); Frames(1); }
    void Click(std::string_view name) {
        engine.QueuePointerDown(Obj(name));
        engine.QueuePointerUp(Obj(name));
        engine.QueueClick(Obj(name));
        Frames(1);
    }
    float bar() { return c().fartBar.fartProgressBar->value(); }
    // Stops the watch chain and the waitress, so that a test alone decides who watches.
    void Quiet() {
        LevelController& controller = c();
        RunUntil(0.5);
        controller.StopCoroutine(controller.moveRandomHeadCoroutine);
        controller.waitress.moveWaitress = false;
        controller.StopCoroutine("StartMoveWithDelay");
        controller.customerWatching = false;
        controller.waitress.waitressWatching = false;
    }
};
