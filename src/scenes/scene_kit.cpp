// The structure the level scenes have in common: stage, sounds, fart effects, food, bird,
// overlay and panels.
#include "scenes/scene_kit.h"

#include "engine/camera.h"
#include "level/button_pressed.h"
#include "level/level_catalog.h"
#include "level/level_controller.h"
#include "menu/scene_widgets.h"
#include "scenes/scenes.h"
#include "scenes/sound_screen_buttons.h"
#include "scoring/move_up_and_fade.h"
#include "services/firebase_manager.h"

namespace scenes {

using namespace engine;

namespace {
constexpr Color kDimBackdrop{0, 0, 0, 0.6f};
constexpr Color kScoreYellow{1, 0.85f, 0.1f, 1};
} // namespace

// ---- The structure every level shares ------------------------------------------------------

Stage BuildStage(Scene& scene, std::string controllerObjectName) {
    Stage stage;
    stage.camera = scene.CreateObject("Main Camera");
    stage.camera->transform().localPosition = {0, 0, -10};
    stage.camera->AddComponent<Camera>()->orthographicSize = kOrthographicSize;
    stage.camera->AddComponent<PinchableZoom>();
    stage.sounds = stage.camera->AddChild("Sounds");

    stage.worldCanvas = scene.CreateObject("WorldCanvas");
    stage.worldCanvas->transform().localScale = {kWorldPerCanvas, kWorldPerCanvas, 1};
    stage.worldCanvas->transform().size = kCanvasSize;
    auto* canvas = stage.worldCanvas->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::World;
    canvas->sortingOrder = 0;

    // The close-in after a bust moves this object in world units from (0, 0, 0).
    stage.content = Node(stage.worldCanvas, std::move(controllerObjectName), {}, kCanvasSize);

    scene.CreateObject("FirebaseManager")->AddComponent<FirebaseManager>();
    return stage;
}

void BuildLevelSounds(const Stage& stage, LevelController& c) {
    const char* background = LevelNumbered(c.level).backgroundLoop;
    GameObject* sounds = stage.sounds;
    c._audio = SoundSource(sounds, "Effects", nullptr);
    // The clip the source holds at start is the one every push starts from.
    // Looping: a push held past the end of its clip goes on sounding until the next clip
    // takes over (or it is let go), wherever an earlier push left the clip.
    c.fartAudioSource = SoundSource(sounds, "Fart", Clip("fart_default"), true);
    c.mediumFartAudio = Clip("fart_medium");
    c.hugeFartAudio = Clip("fart_huge");
    c.fartBar.holdFartAudioSource = SoundSource(sounds, "HoldFart", Clip("hold_strain"));
    c.fartBar.aboutToBlowAudioSource = SoundSource(sounds, "AboutToBlow", Clip("about_to_blow"));
    // The ambient loop plays from the scene's start.
    c.bgAudioSource = SoundSource(sounds, "Background", Clip(background), true);
    c.bgAudioSource->Play();

    c.dangerWhenSomeoneSeeYou = Clip("danger_sting");
    c.ultraFartAudioClip = Clip("ultra_fart");
    c.hundredPerCentFartAudioClip = Clip("fart_blow_out");
    c.levelCompleteAudioClip = Clip("level_complete");
    c.thudAudioClip = Clip("panel_thud");
    c.foodAppearAudioClip = Clip("food_appear");
    c.rawFoodClickedAudioClip = Clip("raw_food_eaten");
    c.gameOverAudioClip = Clip("game_over_sting");
}

void BuildFartEffects(GameObject* player, LevelController& c, Vector3 cloudPosition) {
    c.fartParticles = Particles(player, "FartParticles", cloudPosition, {220, 160}, 20);
    c.fartGasParticles = Particles(player, "FartGas", {cloudPosition.x, cloudPosition.y, -1}, {160, 120}, 0);
    GameObject* blowOut = Hidden(Node(player, "BlowOutCloud", {0, -60}, {700, 500}));
    blowOut->AddComponent<ParticleSystem>()->rateOverTime = 200;
    c.gameOverFartparticle = blowOut;
}

void BuildFoodDistraction(GameObject* content, LevelController& c, const FoodLayout& layout) {
    // The tutorial overlay sits under the food so that the food stays visible and tappable.
    GameObject* blocker = Hidden(Node(content, "FoodTutorial", {}, kCanvasSize));
    AddPicture(blocker, "tutorial_backdrop", kDimBackdrop)->blocksPresses = true;
    // White, to read on the dimmed scene.
    if (!layout.tutorialHint.empty())
        Label(blocker, "Hint", layout.tutorialHint, {0, 380}, {1400, 80}, 56)->color = {1, 1, 1, 1};
    c.foodObjBlocker = blocker;
    if (layout.dismissButton) {
        Button* dismiss = PressButton(content, "FoodTutorialBtn", "btn_ok", {0, -420}, {320, 144}, "Got it");
        c.foodObjBlockerBtn = Hidden(&dismiss->gameObject());
    }

    GameObject* food = Node(content, "Food", {}, kCanvasSize);
    for (size_t i = 0; i < layout.spawnPoints.size(); ++i)
        c.foodObjSpawnPoints.push_back(&Node(food, "SpawnPoint" + std::to_string(i + 1), layout.spawnPoints[i])->transform());
    const Vector2 first = layout.spawnPoints.empty() ? Vector2{} : layout.spawnPoints.front();
    c.foodObj = Hidden(&Picture(food, "FoodImg", layout.foodSprite, first, {180, 150})->gameObject());
    c.rawFoodObj = Hidden(&Picture(food, "RawFoodImg", layout.rawFoodSprite, first, {180, 150})->gameObject());
    // The tap target comes last so that it lies over either picture.
    c.foodObjBtn = Hidden(&PressButton(food, "FoodBtn", "tap_target", first, {200, 170})->gameObject());
}

void BuildBird(const Stage& stage, LevelController& c, int level, std::string sprite, Vector2 size) {
    // The ends of the flight, where the bird waits for its next one, lie off screen on every
    // shape up to 21:9: a unit of its flight is wider than a canvas pixel, its picture as drawn.
    constexpr float kFlightStretch = 1.35f;
    GameObject* flight = Node(stage.content, "BirdFlight", {}, {});
    flight->transform().localScale = {kFlightStretch, 1, 1};
    const Vector3 start = RulesFor(level).birdDefaultPos;
    Button* bird = PressButton(flight, "Bird", std::move(sprite), start.XY(), {size.x / kFlightStretch, size.y});
    bird->gameObject().transform().localPosition = start;
    WireClick(bird, &c, &LevelController::ActivateBirdPressed);
    c.bird.objectToMove = Hidden(&bird->gameObject());
    c.bird.birdFlapAudioSource = SoundSource(stage.sounds, "BirdFlap", Clip("bird_flap"), true);
    c.bird.birdClickedAudioClip = Clip("bird_clicked");
}

GameObject* BuildCaptionBubble(const Stage& stage) {
    // Under the content, so that it stays by its speaker while the close-in moves the place.
    // Its words at 48 canvas pixels: 24 on a 960 x 540 phone screen, the least that reads.
    GameObject* bubble = Node(stage.content, "CaptionBubble", {}, {680, 200});
    bubble->transform().localScale = {0, 0, 0};
    AddPicture(bubble, "speech_bubble");
    bubble->AddComponent<TextMesh>()->fontSize = 48;
    return bubble;
}

namespace {

// The in-play controls and displays, hidden as one while a tutorial shows.
void BuildPlayDisplays(GameObject* overlay, LevelController& c, const HudOptions& options) {
    GameObject* ui = Node(overlay, "UICanvas", {}, kCanvasSize);
    c.UICanvas = ui;

    GameObject* bar = Node(ui, "PressureBar", {0, 470}, {860, 100});
    c.fartBar.pressureBar = bar->AddComponent<CanvasGroup>();
    Picture(bar, "Frame", "bar_frame", {}, {860, 100});
    Picture(bar, "GasIcon", "bar_gas_icon", {-390, 0}, {90, 90});
    // The bar's maximum lies above the about-to-blow threshold of 235.
    c.fartBar.fartProgressBar = SliderBar(bar, "FartProgressBar", {40, 0}, {720, 44}, 0, 300, 0);
    // The bar's line hangs under it on a plate of its own: written straight on the place, it
    // crossed a tree's outline in the zoo and a lamp's cord in a dimmed restaurant.
    c.fartBar.fartProgressTimerText = RichLabel(bar, "FartProgressTimerText", "Hold it in!", {0, -80}, {250, 58}, 36);
    AddPicture(&c.fartBar.fartProgressTimerText->gameObject(), "bar_line_plate");

    // The HUD's words each have a band of their own, top down: the bar, its line under it, the
    // warning, the praise over the player's head; none reaches into another's.
    c.fartBar.aboutToBlow = Hidden(&Picture(ui, "AboutToBlow", "about_to_blow", {0, 295}, {560, 120})->gameObject());

    // Its goal in letters of 36 canvas pixels, 12 CSS pixels on a phone 360 high, the least
    // that reads: "Reach 500" keeps to the card beside the bar, a notch's inset taken too.
    GameObject* scoreDisplay = Node(ui, "ScoreDisplay", {780, 440}, {320, 170});
    AddPicture(scoreDisplay, "score_panel");
    c.fiveHundredScorePanelText =
        &Label(scoreDisplay, "FiveHundredText", "Reach 500", {0, 45}, {276, 48}, 36)->gameObject();
    c.scoreText = RichLabel(scoreDisplay, "ScoreText", "0", {0, -35}, {280, 80}, 64);
    // Beside the in-play controls rather than under them, so that a tutorial hiding the
    // controls does not stop a floating text halfway through its fade. Low enough that a
    // pop-up, made 110 under it, rises and fades under the score card, never on its frame.
    c.scoreTextPrefabParent = &Node(overlay, "ScorePopups", {740, 380})->transform();

    // Every control at least 132 canvas pixels across: 44 CSS pixels on a phone 360 high.
    Button* pause = PressButton(ui, "PauseBtn", "btn_pause", {-864, 454}, {132, 132});
    WireClick(pause, &c, &LevelController::PauseGame);
    c.pauseBtn = &pause->gameObject();
    // In the bottom corners, clear of the desks and tables of every place.
    c.holdBtn = PushHoldButton(ui, "HoldBtn", "btn_hold", {-785, -390}, {280, 280});
    WireClick(c.holdBtn, &c, &LevelController::HoldButtonClicked);
    c.pushBtn = PushHoldButton(ui, "PushBtn", "btn_push", {785, -390}, {280, 280});

    c.greatTextAnim = Hidden(&Picture(ui, "GreatText", "text_great", {0, 120}, {620, 200})->gameObject());
    c.hugeFartTexts = {"text_great", "text_awesome", "text_what_a_blast"};
    c.amazingTextAnim = Hidden(&Picture(ui, "AmazingText", "text_amazing", {0, 120}, {720, 220})->gameObject());
    c.ultraFartTexts = {"text_amazing", "text_legendary"};

    // On a plate too: a dimmed floor (the ultra fart) left it in low contrast.
    if (options.infoText) {
        c.fartInfoTextObj =
            &Label(ui, "FartInfoText", "Push to let it out, Hold to keep it in", {0, -480}, {780, 66}, 36)->gameObject();
        AddPicture(c.fartInfoTextObj, "help_line_plate");
    }
}

// The hidden panel of the food-delay bounds, for tuning builds.
void BuildTuningPanel(GameObject* overlay, LevelController& c) {
    GameObject* panel = Hidden(Node(overlay, "TuningPanel", {0, -200}, {600, 200}));
    AddPicture(panel, "panel_small");
    c.minValue = TextField(panel, "MinValue", {-140, 20}, {220, 70});
    c.maxValue = TextField(panel, "MaxValue", {140, 20}, {220, 70});
    WireClick(PressButton(panel, "SetBtn", "btn_small", {0, -60}, {200, 70}, "Set"), &c, &LevelController::Set);
}

// Templates copied at run time; their holder is hidden so that only the copies are live.
void BuildTemplates(GameObject* overlay, LevelController& c) {
    GameObject* templates = Hidden(Node(overlay, "Templates"));
    // The score's yellow on a dark chip of its own, which fades with it: on the places' light
    // walls, sky and sand the yellow alone hardly showed.
    Text* points = Label(templates, "ScoreTextPrefab", "+0", {}, {184, 92}, 56);
    points->color = kScoreYellow;
    AddPicture(&points->gameObject(), "points_chip");
    points->gameObject().AddComponent<MoveUpAndFade>();
    c.scoreTextPrefab = &points->gameObject().transform();
}

GameObject* Panel(GameObject* overlay, std::string name, std::string title, Vector2 window = {1000, 760},
                  Color dim = kDimBackdrop) {
    GameObject* panel = Hidden(Node(overlay, std::move(name), {}, kCanvasSize));
    AddPicture(panel, "panel_backdrop", dim)->blocksPresses = true;
    Picture(panel, "Window", "panel_window", {}, window);
    // On the window's gold header, which is a fixed share of its height.
    Label(panel, "Title", std::move(title), {0, window.y / 2 - window.y * 90 / 760}, {window.x - 200, 100}, 72);
    return panel;
}

// Narrow, so that after a bust it stands beside the verdict (LevelController::SetGameOverPanelAside),
// over a lighter dim: the one who caught him and what they say stay plain to see.
void BuildGameOverPanel(GameObject* overlay, LevelController& c) {
    GameObject* panel = Panel(overlay, "GameOverPanel", "Busted!", {720, 760}, {0, 0, 0, 0.3f});
    GameObject* score = Node(panel, "ScorePanel", {0, 100}, {480, 160});
    AddPicture(score, "score_panel_wide");
    RichLabel(score, "Text", "0", {}, {440, 110}, 80);
    // Their click actions are added when the play ends.
    // One clear way on, big and green; the way out under it, quieter. 48 and 44 CSS pixels high
    // on a phone 360 high, clear of the window's bottom frame, shadows and all.
    PressButton(panel, "PlayAgainBtn", "btn_main", {0, -70}, {460, 144}, "Play again");
    PressButton(panel, "BackToMainMenuBtn", "btn_quiet", {0, -225}, {300, 132}, "Menu");
    c.gameOverPanel = panel;
}

// The reveal shows the score, the praise picture and then the buttons one after another.
void BuildLevelCompletePanel(GameObject* overlay, LevelController& c, int level) {
    GameObject* panel = Panel(overlay, "LevelCompletePanel", "Level complete!", {1000, 860});
    // Spread over the window under its header, the buttons clear of its bottom frame.
    GameObject* score = Hidden(Node(panel, "ScorePanel", {0, 120}, {520, 150}));
    AddPicture(score, "score_panel_wide");
    RichLabel(score, "Text", "500", {}, {480, 120}, 80);
    Hidden(&Picture(panel, "ImpressiveImgText", "text_impressive", {0, -5}, {580, 100})->gameObject());
    // As on the Busted panel: the way on big and green, sharing quieter under it.
    constexpr Vector2 kWayOn{0, -140}, kShare{0, -295};
    if (!RulesFor(level).hasNextLevel) {
        Hidden(&PressButton(panel, "MenuBtn", "btn_main", kWayOn, {440, 144}, "Menu")->gameObject());
        Hidden(&PressButton(panel, "ShareBtn", "btn_quiet", kShare, {280, 132}, "Share")->gameObject());
    } else {
        Hidden(&PressButton(panel, "ShareBtn", "btn_quiet", kShare, {280, 132}, "Share")->gameObject());
        Hidden(&PressButton(panel, "NextLevel", "btn_main", kWayOn, {440, 144}, "Next level")->gameObject());
    }
    c.levelCompletePanel = panel;
}

void BuildPausePanel(GameObject* overlay, LevelController& c) {
    GameObject* panel = Panel(overlay, "PausePanel", "Paused", {1000, 840});
    // Resume, the way on, 48 CSS pixels high on a phone 360 high; the others 44, side by side.
    WireClick(PressButton(panel, "ResumeBtn", "btn_wide", {0, 110}, {420, 144}, "Resume"), &c,
              &LevelController::ResumeGame);
    WireClick(PressButton(panel, "RestartBtn", "btn_wide", {-165, -55}, {300, 132}, "Restart"), &c,
              &LevelController::RestartGame);
    WireClick(PressButton(panel, "MainMenuBtn", "btn_wide", {165, -55}, {300, 132}, "Menu"), &c,
              &LevelController::GoBackToMainMenu);
    AddSoundAndScreenButtons(panel, {.screenAt = {-240, -225}, .soundAt = {-80, -225}, .vibrationAt = {80, -225}});
    Button* howToPlay = PressButton(panel, "HowToPlayBtn", "btn_help", {240, -225}, {132, 132});
    WireClick(howToPlay, &c, &LevelController::HTPCPressed);
    // The how-to-play page is the panel's own; the game stays paused while it shows. It is the
    // menu's page, over the whole screen: its words are read at the size they were written.
    GameObject* page = Hidden(&Picture(panel, "HowToPlayPage", "book_how_to_play_page", {}, kCanvasSize)->gameObject());
    Button* close = PressButton(page, "CloseBtn", "btn_close", {764, 420}, {132, 132});
    WireShow(howToPlay, page, true);
    WireShow(close, page, false);
    c.pausePanel = panel;
}

} // namespace

namespace {
void CollectButtons(GameObject* object, std::vector<Button*>& out) {
    // The push and the hold are the game's own controls: what they sound is the fart.
    if (auto* button = object->GetComponent<Button>(); button && !object->GetComponent<ButtonPressed>())
        out.push_back(button);
    for (auto& child : object->children()) CollectButtons(child.get(), out);
}
} // namespace

void BuildOverlay(Scene& scene, LevelController& c, const HudOptions& options) {
    GameObject* overlay = scene.CreateObject("Canvas");
    overlay->transform().size = kCanvasSize;
    auto* canvas = overlay->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::Overlay;
    canvas->sortingOrder = 10;

    BuildPlayDisplays(overlay, c, options);
    if (options.tuningPanel) BuildTuningPanel(overlay, c);
    BuildTemplates(overlay, c);
    BuildGameOverPanel(overlay, c);
    BuildLevelCompletePanel(overlay, c, options.level);
    BuildPausePanel(overlay, c);
    c.fadeInOutAnim = BuildFade(overlay);

    // A soft click under every button of the displays and panels, and the food tutorial's.
    std::vector<Button*> buttons;
    CollectButtons(overlay, buttons);
    if (c.foodObjBlockerBtn)
        if (auto* dismiss = c.foodObjBlockerBtn->GetComponent<Button>()) buttons.push_back(dismiss);
    ClickUnder(buttons, c.bgAudioSource ? c.bgAudioSource->gameObject().parent() : overlay);
}

Animator* BuildFade(GameObject* overlay) {
    GameObject* curtain = Node(overlay, "Fade", {}, kCanvasSize);
    AddPicture(curtain, "fade_black", {0, 0, 0, 0});
    // The curtain never takes a press, even while it covers the screen.
    auto* group = curtain->AddComponent<CanvasGroup>();
    group->interactable = false;
    group->blocksRaycasts = false;
    return Animate(curtain, kFadeParams);
}

} // namespace scenes
