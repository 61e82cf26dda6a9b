// The main menu: an open book. Its left page lists the levels, each with a selection
// frame, and the selected level's picture shows on the right page above the Start button, the
// two modes and the share and review buttons. How-to-play turns the page to the rules. An ant
// walks the page's margin once per visit.
#include "engine/camera.h"
#include "level/level_catalog.h"
#include "menu/start_menu.h"
#include "scenes/scene_kit.h"
#include "scenes/sound_screen_buttons.h"
#include "scenes/scenes.h"
#include "services/ads_manager.h"
#include "services/firebase_manager.h"

namespace scenes {

using namespace engine;

namespace {

constexpr float kListX = -430;
constexpr float kListTop = 220;
constexpr float kListStep = 160;
constexpr int kLevelsPerPage = 4;  // between the title and the Levels button
// Where every level's picture shows, on the right page.
constexpr Vector2 kPicturePlace{430, 190};

// The ant's walk, in page coordinates: up the left page beside the fold, across it and down
// the right page, in the strips that no word or button reaches on either face of the page
// (the list ends 130 left of the fold, the right page's pictures 60 right of it).
constexpr Vector2 kAntStart{-190, -430};
constexpr Vector2 kAntPath[] = {{-75, -400}, {-75, 280}, {55, 300}, {55, -420}};

void WireLevel(Button* button, StartMenu* menu, int levelIndex) {
    Weak<StartMenu> target(menu);
    button->persistentListeners.push_back([target, levelIndex] {
        if (StartMenu* m = target.Get()) m->SelectLevel(levelIndex);
    });
}

// A mode button with its highlight behind the label; returns the highlight.
Image* ModeButton(GameObject* page, StartMenu* menu, std::string name, std::string caption, Vector2 position,
                  void (StartMenu::*operation)(), bool lit) {
    Button* button = PressButton(page, std::move(name), "btn_mode", position, {260, 132});
    Image* highlight = Picture(&button->gameObject(), "BG", "btn_mode_lit", {}, {260, 132});
    highlight->enabled = lit;
    Label(&button->gameObject(), "Label", std::move(caption), {}, {230, 60}, 36);
    WireClick(button, menu, operation);
    menu->buttons.push_back(button);
    return highlight;
}

} // namespace

void BuildMenu(Scene& scene) {
    GameObject* camera = scene.CreateObject("Main Camera");
    camera->transform().localPosition = {0, 0, -10};
    camera->AddComponent<Camera>()->orthographicSize = kOrthographicSize;

    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->transform().size = kCanvasSize;
    canvas->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::Overlay;

    // The menu's own object carries the page-turn sound.
    GameObject* menuObject = scene.CreateObject("StartMenu");
    auto* menu = menuObject->AddComponent<StartMenu>();
    menuObject->AddComponent<AudioSource>();
    menu->pageTurnAudioClip = Clip("page_turn");
    scene.CreateObject("FirebaseManager")->AddComponent<FirebaseManager>();

    // The desk, over the whole screen whatever its shape (a flat tint: no picture to make), its
    // planks beside the book out to a 21:9 screen's edges and above and below it on a 4:3 one
    // (children of the tint, they keep to the book, not to the screen's edges), and the book
    // on it; its page shows the menu or the rules.
    GameObject* desk = &Picture(canvas, "Desk", "menu_desk", {}, kCanvasSize)->gameObject();
    constexpr float kBeside = kCanvasSize.x / 2 + 140, kAbove = kCanvasSize.y / 2 + 105;
    Picture(desk, "Left", "menu_desk_left", {-kBeside, 0}, {440, kCanvasSize.y});
    Picture(desk, "Right", "menu_desk_right", {kBeside, 0}, {440, kCanvasSize.y});
    Picture(desk, "Above", "menu_desk_above", {0, kAbove}, {kCanvasSize.x, 330});
    Picture(desk, "Below", "menu_desk_below", {0, -kAbove}, {kCanvasSize.x, 330});
    Image* book = Picture(canvas, "Book", "book_menu_page", {}, kCanvasSize);
    menu->windlogImg = book;
    menu->htpSprite = "book_how_to_play_page";
    GameObject* page = &book->gameObject();

    GameObject* title = &Label(page, "Title", "Sneaky Puff", {kListX, 410}, {700, 110}, 90)->gameObject();

    // The list of levels, a page of them at a time: each entry's parent is its selection frame
    // and holds the picture that the right page shows while that level is selected.
    GameObject* list = Node(page, "LevelList");
    menu->levelsPerPage = kLevelsPerPage;
    for (int i = 0; i < LevelCount(); ++i) {
        const std::string number = std::to_string(i + 1);
        const Vector2 place{kListX, kListTop - kListStep * static_cast<float>(i % kLevelsPerPage)};
        GameObject* slot = Node(list, "Level" + number, place, {600, 150});
        AddPicture(slot, "level_frame")->enabled = false;
        Button* entry =
            PressButton(slot, "Entry", "level_entry_" + number, {}, {560, 132}, LevelNumbered(i + 1).displayName);
        WireLevel(entry, menu, i);
        menu->levels.push_back(&entry->gameObject().transform());
        menu->buttons.push_back(entry);
        Hidden(&Picture(slot, "Img", "level_picture_" + number, kPicturePlace - place, {560, 320})->gameObject());
    }
    Button* levelsBtn = PressButton(page, "LevelsBtn", "btn_wide", {kListX, -405}, {360, 132}, "Levels");
    WireClick(levelsBtn, menu, &StartMenu::SelectOtherLevels);
    menu->buttons.push_back(levelsBtn);

    // The right page. Every control at least 132 canvas pixels high, 44 CSS pixels on a phone
    // 360 high; Start, the way on, 144.
    Button* start = PressButton(page, "StartBtn", "btn_start", {430, -95}, {420, 144}, "Start");
    menu->startGameButton = start;  // its click is added by the menu when it starts
    menu->buttons.push_back(start);
    menu->storyModeBtnBG = ModeButton(page, menu, "StoryModeBtn", "Story", {280, -250}, &StartMenu::StoryModeClicked, true);
    menu->onlineModeBtnBG =
        ModeButton(page, menu, "OnlineModeBtn", "Online", {580, -250}, &StartMenu::OnlineModeClicked, false);
    Button* share = PressButton(page, "ShareBtn", "btn_share", {330, -397}, {132, 132});
    WireClick(share, menu, &StartMenu::Share);
    menu->buttons.push_back(share);
    Button* review = PressButton(page, "ReviewBtn", "btn_review", {530, -397}, {132, 132});
    WireClick(review, menu, &StartMenu::LeaveReview);
    menu->buttons.push_back(review);

    // Sound and full screen, beside the page corner: a phone has no keys for them.
    AddSoundAndScreenButtons(page, {.screenAt = {314, 420}, .soundAt = {464, 420}, .vibrationAt = {614, 420}});

    // The page corner: how-to-play on the menu page, back on the rules page.
    Button* htp = PressButton(page, "HowToPlayBtn", "btn_help", {764, 420}, {132, 132});
    WireClick(htp, menu, &StartMenu::HTPClicked);
    menu->htpBtn = &htp->gameObject();
    menu->buttons.push_back(htp);
    Button* back = PressButton(page, "BackBtn", "btn_back", {764, 420}, {132, 132});
    WireClick(back, menu, &StartMenu::MenuBtnClicked);
    menu->menuBtn = Hidden(&back->gameObject());

    menu->objsToDisable = {title,
                           list,
                           &levelsBtn->gameObject(),
                           &start->gameObject(),
                           menu->storyModeBtnBG->gameObject().parent(),
                           menu->onlineModeBtnBG->gameObject().parent(),
                           &share->gameObject(),
                           &review->gameObject()};
    // The settings row goes with them: on the rules page it stood over the pictures.
    for (const char* name : {"SoundBtn", "VibrationBtn", "FullScreenBtn"})
        if (Transform* setting = page->transform().Find(name)) menu->objsToDisable.push_back(&setting->gameObject());

    // The ant and its waypoints share one parent: it walks by local positions and turns by
    // world ones. It stays on the page whichever face the page shows.
    GameObject* path = Node(page, "AntPath");
    for (size_t i = 0; i < std::size(kAntPath); ++i)
        menu->wayPoints.push_back(&Node(path, "WayPoint" + std::to_string(i + 1), kAntPath[i])->transform());
    menu->antObj = &Picture(path, "Ant", "ant", kAntStart, {46, 60})->gameObject().transform();

    // A quiet loop under the menu, and a click under every button (the how-to page turns as
    // well). "Muted" silences both with everything else.
    GameObject* sounds = scene.CreateObject("Sounds");
    SoundSource(sounds, "Background", Clip("bg_menu"), true)->Play();
    std::vector<Button*> all = menu->buttons;
    all.push_back(back);
    ClickUnder(all, sounds);

    // The advert's owner lives across scene loads; the menu is the first scene, so it exists
    // before the first game over. A menu loaded again builds one that stands aside.
    BuildAdsManager(scene);

    menu->fadeInOutAnim = BuildFade(canvas);
}

void BuildAdsManager(Scene& scene) { scene.CreateObject("AdsManager")->AddComponent<AdsManager>(); }

void LeaveMenuServicesBehind(Engine& engine) {
    if (AdsManager::Instance) return;
    // Outside a scene load the component awakes at once and starts in the next frame, as the
    // menu's does in its first frame.
    engine.PersistentScene().CreateObject("AdsManager")->AddComponent<AdsManager>();
}

} // namespace scenes
