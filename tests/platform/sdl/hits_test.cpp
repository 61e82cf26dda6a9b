// What a tap in the window lands on. A picture that takes no pointer events (a speech bubble,
// the score panel, a character) lets the tap through to the control under it; only the dims of
// panels and tutorials stop taps on purpose. Checked on every scene, with every panel and the
// food tutorial shown: each control they show takes a tap at its centre.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/global.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "level/level_controller.h"
#include "menu/start_menu.h"
#include "onlookers/character_caption.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/shot.h"
#include "platform/sdl/window_app.h"
#include "scenes/scenes.h"
#include "temp_dir.h"
#include "catalogue_levels.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

struct Window {
    TempDir dir{"sp_hits_test"};
    engine::CaptureLogSink log;
    sdl::GameWindow game;
    int status = -1;
    std::string error;

    explicit Window(int scene) {
        test_shot::UseHeadlessDrivers();
        Global::currentLevel = 0;
        WindowOptions options;
        options.scene = scene;
        options.prefsPath = dir.File("prefs.db");
        options.seed = 1;
        status = game.Open(options, RegisterGameScenes, error, 480, 270);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.Frame(1.0 / 60);
    }
    // Shown or hidden.
    GameObject* Obj(std::string_view name) {
        std::vector<GameObject*> stack;
        for (const auto& root : game.engine().ActiveScene()->roots()) stack.push_back(root.get());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (o->name == name) return o;
            for (const auto& child : o->children()) stack.push_back(child.get());
        }
        return nullptr;
    }
    // What a tap at the control's centre reaches: the control, or null when it was not drawn.
    std::string TapAtCentreOf(GameObject* control) {
        const auto centre = game.view().Targets().CentreOf(control);
        if (!centre) return "(not drawn)";
        for (GameObject* o = game.view().Targets().HitTest(centre->x, centre->y); o; o = o->parent())
            if (o == control) return control->name;
        GameObject* hit = game.view().Targets().HitTest(centre->x, centre->y);
        return hit ? hit->name : "(nothing)";
    }
};

// The shown buttons under `root` that a player can press.
std::vector<GameObject*> ShownControls(GameObject& root) {
    std::vector<GameObject*> found;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        if (auto* button = o->GetComponent<engine::Button>(); button && button->interactable && button->enabled)
            found.push_back(o);
        for (const auto& child : o->children()) stack.push_back(child.get());
    }
    return found;
}

void RevealAllBut(GameObject& root, std::string_view kept) {
    for (const auto& child : root.children()) {
        if (child->name == kept) continue;
        child->SetActive(true);
        RevealAllBut(*child, kept);
    }
}

TEST(Hits, ASpeechBubbleOverTheFoodLetsTheTapReachItAndAClearedOneIsNotDrawn) {
    Window w(1);
    ASSERT_EQ(w.status, 0) << w.error;
    w.Frames(3);
    LevelController* level = RunningLevelController();
    ASSERT_NE(level, nullptr);
    level->foodObj->SetActive(true);
    level->foodObjBtn->SetActive(true);
    w.Frames(1);
    // The bubble pops up right over the burger, as a remark does when its speaker sits there.
    CharacterCaption* caption = level->characterCaption;
    ASSERT_NE(caption, nullptr);
    const engine::Vector3 burger = level->foodObjBtn->transform().position();
    caption->Play({burger.x, burger.y}, CharacterCaption::CharacterCaptionType::BlackMale,
                  CharacterCaption::CharacterState::Detected, 0);
    w.Frames(30);
    ASSERT_FALSE(caption->placeHolder->text.empty());
    ASSERT_TRUE(w.game.view().Targets().CentreOf(&caption->gameObject())) << "the bubble is on screen";
    EXPECT_EQ(w.TapAtCentreOf(level->foodObjBtn), "FoodBtn");
    w.Frames(150);  // the remark clears itself
    ASSERT_TRUE(caption->placeHolder->text.empty());
    EXPECT_FALSE(w.game.view().Targets().CentreOf(&caption->gameObject())) << "an empty caption draws no bubble";
    EXPECT_EQ(w.TapAtCentreOf(level->foodObjBtn), "FoodBtn");
}

TEST(Hits, EveryControlOfEveryPanelAndTutorialTakesATapAtItsCentre) {
    for (int scene : CatalogueScenes()) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        Window w(scene);
        ASSERT_EQ(w.status, 0) << w.error;
        w.Frames(90);
        struct Face { std::string name; std::vector<std::string> show; };
        std::vector<Face> faces = {{"as it starts", {}}};
        if (scene == 0) faces.push_back({"how to play", {}});
        if (scene > 0) {
            for (const char* panel : {"PausePanel", "GameOverPanel", "LevelCompletePanel"})
                faces.push_back({panel, {panel}});
            faces.push_back({"how to play over the pause panel", {"PausePanel", "HowToPlayPage"}});
        }
        if (scene == 1 || scene == 2) faces.push_back({"food tutorial", {"FoodTutorial", "FoodTutorialBtn", "FoodBtn"}});
        for (const Face& face : faces) {
            SCOPED_TRACE(face.name);
            if (face.name == "how to play") {
                ASSERT_NE(StartMenu::Instance.Get(), nullptr);
                StartMenu::Instance.Get()->HTPClicked();
                w.Frames(80);
            }
            std::vector<GameObject*> shown;
            for (const std::string& name : face.show) {
                GameObject* o = w.Obj(name);
                ASSERT_NE(o, nullptr) << name;
                o->SetActive(true);
                shown.push_back(o);
            }
            // Everything a panel reveals as its sequence runs (the end panels' buttons); the
            // how-to-play page only where asked for, since it covers the pause buttons.
            const bool page = face.show.size() > 1 && face.show[1] == "HowToPlayPage";
            for (GameObject* o : shown)
                if (o->name.find("Panel") != std::string::npos) RevealAllBut(*o, page ? "" : "HowToPlayPage");
            w.Frames(2);
            // On a bare scene every control counts; over a panel, the panel's own.
            std::vector<GameObject*> controls;
            if (shown.empty() || face.name == "how to play") {
                for (const auto& root : w.game.engine().ActiveScene()->roots())
                    for (GameObject* c : ShownControls(*root)) controls.push_back(c);
            } else {
                for (GameObject* o : shown)
                    for (GameObject* c : ShownControls(*o)) controls.push_back(c);
            }
            if (page) {  // only the page's own close button, not the buttons under the page
                GameObject* close = w.Obj("CloseBtn");
                for (GameObject* c : controls)
                    EXPECT_EQ(w.TapAtCentreOf(c), c == close ? "CloseBtn" : w.TapAtCentreOf(w.Obj("HowToPlayPage")))
                        << c->name;
                controls = {close};
            }
            EXPECT_FALSE(controls.empty());
            for (GameObject* control : controls) EXPECT_EQ(w.TapAtCentreOf(control), control->name);
            for (GameObject* o : shown) o->SetActive(false);
        }
    }
}

} // namespace
