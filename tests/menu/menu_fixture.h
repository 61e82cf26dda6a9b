// The menu scene on the simulated clock, for tests: the game's scenes with settings in memory,
// the recording platform clients installed, the menu loaded at time 0 and fixed frames.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "menu/start_menu.h"
#include "platform/record/recording_menu_services.h"
#include "platform/record/recording_services.h"
#include "scenes/scenes.h"
#include "services/google_play_games_manager.h"

struct MenuFixture {
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::InMemory();
    engine::CaptureLogSink log;
    RecordingServices services;
    RecordingMenuServices menuServices;
    engine::Engine engine;
    double dt = 1.0 / 60.0;

    // Stores `prefs` and sets the review flag before the menu loads, as a finished level would.
    explicit MenuFixture(std::vector<std::pair<std::string, int>> prefs = {}, bool canReviewApp = false,
                         double fps = 60) {
        dt = 1.0 / fps;
        engine::Random::Seed(1);
        GooglePlayGamesManager::isConnectedToGooglePlayServices = false;
        StartMenu::canReviewApp = canReviewApp;
        engine.settings = store.get();
        for (auto& [key, value] : prefs) store->SetInt(key, value);
        RegisterGameScenes(engine);
        engine.LoadScene(0);
    }
    ~MenuFixture() {
        StartMenu::canReviewApp = false;
        GooglePlayGamesManager::isConnectedToGooglePlayServices = false;
    }

    StartMenu& menu() {
        StartMenu* m = StartMenu::Instance.Get();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    std::string scene() const { return engine.ActiveScene() ? engine.ActiveScene()->name : std::string(); }
    double now() const { return engine.unscaledTime; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    void RunUntil(double t) {
        while (engine.unscaledTime + 1e-9 < t) engine.Step(dt);
    }
    void RunFor(double seconds) { RunUntil(engine.unscaledTime + seconds); }
    engine::GameObject* Obj(std::string_view name) {
        engine::GameObject* o = engine.ActiveScene()->FindAnywhere(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    // One frame with the click applied in its input step, as a tap does it.
    void Click(engine::GameObject* control) {
        engine.QueuePointerDown(control);
        engine.QueuePointerUp(control);
        engine.QueueClick(control);
        Frames(1);
    }
    void Click(std::string_view name) { Click(Obj(name)); }
    void ClickLevel(int index) { Click(menu().ControlByField("levels[" + std::to_string(index) + "]")); }

    // How often the fade was asked to cover and to uncover the screen so far.
    int FadeStarts() { return menu().fadeInOutAnim->TriggerCount("Start"); }
    int FadeStops() { return menu().fadeInOutAnim->TriggerCount("Stop"); }
    // Page-turn sounds started so far (one-shots still sounding).
    int PageTurns() {
        int n = 0;
        for (auto& shot : menu().menuAudioSource->activeOneShots()) n += shot.clip == menu().pageTurnAudioClip;
        return n;
    }
};
