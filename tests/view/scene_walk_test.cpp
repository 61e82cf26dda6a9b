// The scene walk with no window: what it lists, the curtains it plays by the names the game
// hands over, and the pointer targets of its list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/front_end_hints.h"
#include "engine/ui.h"
#include "view/scene_walk.h"
#include "no_pictures.h"

namespace {

using namespace engine;

// A walk run as the window runs it: in the engine's render step.
struct Walked {
    Engine engine;
    view::SceneWalk walk;
    NoPictures pictures;
    explicit Walked(SceneBuilder build) {
        engine.RegisterScene(0, "Probe", std::move(build));
        engine.onRender = [this] { walk.Build(engine, pictures); };
        engine.LoadScene(0);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
    }
    GameObject* Obj(std::string_view name) { return engine.ActiveScene()->FindAnywhere(name); }
};

GameObject* Overlay(Scene& scene) {
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->transform().size = {1920, 1080};
    canvas->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::Overlay;
    return canvas;
}

GameObject* Sheet(GameObject* parent, const char* name, Vector2 size) {
    GameObject* o = parent->AddChild(name);
    o->transform().size = size;
    o->AddComponent<Image>()->sprite = std::string(name) + "_picture";
    return o;
}

// An animator with both triggers the game names for curtains is one: the walk fades it in a
// second; with other names it is a plain animator, and covers nothing.
TEST(SceneWalk, ACurtainIsOneByTheTriggersTheGameNames) {
    const FrontEndHints kept = GameFrontEnd();
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "the game's curtain triggers" : "other triggers");
        GameFrontEnd().curtainCover = named ? "Close" : "Start";
        GameFrontEnd().curtainUncover = named ? "Open" : "Stop";
        Walked w([](Scene& scene) {
            GameObject* curtain = Sheet(Overlay(scene), "Curtain", {1920, 1080});
            auto* animator = curtain->AddComponent<Animator>();
            animator->DeclareTrigger("Close");
            animator->DeclareTrigger("Open");
        });
        auto* animator = w.Obj("Curtain")->GetComponent<Animator>();
        EXPECT_EQ(w.walk.FadeLevel(), 0);
        animator->SetTrigger("Close");
        w.Frames(30);
        EXPECT_NEAR(w.walk.FadeLevel(), named ? 0.5 : 0, 0.02);
    }
    GameFrontEnd() = kept;
}

// What a point presses: a control under a picture that is only a picture; a picture that
// stops presses; nothing of a group that lets presses through.
TEST(SceneWalk, PointerTargetsComeFromTheList) {
    Walked w([](Scene& scene) {
        GameObject* canvas = Overlay(scene);
        GameObject* button = Sheet(canvas, "Btn", {200, 100});
        button->AddComponent<Button>();
        Sheet(canvas, "Bubble", {100, 50});  // over the button's middle
        GameObject* blocker = Sheet(canvas, "Blocker", {100, 100});
        blocker->transform().localPosition = {500, 0, 0};
        blocker->GetComponent<Image>()->blocksPresses = true;
        GameObject* off = canvas->AddChild("Off");
        off->AddComponent<CanvasGroup>()->blocksRaycasts = false;
        Sheet(off, "OffBtn", {100, 100})->transform().localPosition = {-500, 0, 0};
        off->Find("OffBtn")->AddComponent<Button>();
    });
    const view::PointerTargets& targets = w.walk.Targets();
    EXPECT_EQ(targets.HitTest(960, 540), w.Obj("Btn")) << "through the bubble";
    EXPECT_EQ(targets.HitTest(960 + 500, 540), w.Obj("Blocker"));
    EXPECT_EQ(targets.HitTest(960 - 500, 540), nullptr) << "its group lets presses through";
    EXPECT_EQ(targets.HitTest(960 + 150, 540), nullptr);
    const auto centre = targets.CentreOf(w.Obj("Btn"));
    ASSERT_TRUE(centre.has_value());
    EXPECT_FLOAT_EQ(centre->x, 960);
    EXPECT_FLOAT_EQ(centre->y, 540);

    // The list itself: the pictures in drawing order, each with its sprite.
    std::vector<std::string> drawn;
    for (const view::DrawItem& item : w.walk.Last().items)
        if (item.kind == view::DrawItem::Kind::Image) drawn.push_back(item.sprite);
    EXPECT_EQ(drawn, (std::vector<std::string>{"Btn_picture", "Bubble_picture", "Blocker_picture", "OffBtn_picture"}));
}

} // namespace
