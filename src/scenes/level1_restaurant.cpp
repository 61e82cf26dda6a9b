// Level 1, eating out: a restaurant with a row of seats along the tables. A man sits left of
// the player, a woman right of him, and the waitress walks the row from one far end to the
// other; the kitchen behind them climbs into view during the ultra fart.
#include "level/game_managers.h"
#include "menu/scene_widgets.h"
#include "onlookers/character_caption.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace scenes {

using namespace engine;

namespace {
constexpr float kRowY = -120;
constexpr float kSeatSpacing = 420;
constexpr Vector2 kSeatSize{300, 440};
constexpr Vector2 kPersonSize{280, 420};
// A diner's meter sits just over his head, low enough that the waitress's face, passing behind
// him, stays above it.
constexpr Vector2 kMeterOffset{0, kPersonSize.y / 2 + 25};
constexpr float kTablesY = -300, kTableHeight = 200;
constexpr Vector2 kWaitressSize{240, 480};
// She stands as tall as the tables let her, her feet behind their top: her face (the top
// 30 % of her) clears the diners' meters as she walks behind them.
constexpr float kStandingAbove = kTablesY + kTableHeight / 2 - kRowY + kWaitressSize.y / 2;
static_assert(kRowY + kStandingAbove + kWaitressSize.y * (0.5f - 0.3f) > kRowY + kMeterOffset.y + kMeterSize.y / 2,
              "her face would pass behind a diner's meter");
} // namespace

// The ultra fart here: he climbs onto the table, cutlery in hand, and the kitchen door stops.
void RestaurantUltraFartScenery(LevelController& c, bool on) {
    if (on) {
        c._audio->PlayOneShot(c.climbUpTableAudioClip);
        for (Image* image : c.imagesToDisableOnHold) image->enabled = true;
    }
    c.kitchen->enabled = !on;
}

void BuildRestaurant(Scene& scene) {
    Stage stage = BuildStage(scene, "GameManager");
    auto* gm = stage.content->AddComponent<GameManager>();
    gm->level = scene.buildIndex;  // the catalogue may place this scene at any number
    GameObject* place = stage.content;

    // Scenery, back to front.
    GameObject* background = &Picture(place, "Background", "restaurant_bg", {}, kCanvasSize)->gameObject();
    // Low enough that its sign stays clear of the pressure bar across the top of the screen.
    Image* kitchen = Picture(place, "Kitchen", "restaurant_kitchen", {-560, 215}, {720, 380});
    gm->kitchen = Animate(&kitchen->gameObject(), kNoParams);

    // She starts at the far left seat and walks in the seats' own coordinates, behind the row:
    // the diners and the tables stay in front of her as she passes. Her picture stands half a
    // seat to the right of where she is in the row, so that at each stop she waits in the gap
    // beside a diner rather than behind him, where his head would sit on her dress; and she
    // stands tall behind the seated row, her face over their heads and meters as she passes.
    GameObject* waitress = Node(place, "Waitress", {-840, kRowY});
    GameObject* figure =
        &Picture(waitress, "Figure", "waitress", {kSeatSpacing / 2, kStandingAbove}, kWaitressSize)->gameObject();
    gm->waitress.animator = Animate(figure, kWaitressParams);
    gm->waitress.meter = MeterDisplay(figure, {0, 300});
    gm->waitress.closeIn = {0, 1.2f};
    gm->waitress.waitressObj = &waitress->transform();

    // The row of seats, left to right; the two empty seats are the far ends of her walk.
    GameObject* farLeft = Node(place, "SeatFarLeft", {-840, kRowY}, kSeatSize);
    Picture(farLeft, "Chair", "chair", {0, -80}, {220, 280});

    GameObject* manSeat = Node(place, "ManSeat", {-420, kRowY}, kSeatSize);
    Picture(manSeat, "Chair", "chair", {0, -80}, {220, 280});
    gm->onlookers[0].animator = Animate(&Picture(manSeat, "BlackMan", "man_sitting", {}, kPersonSize)->gameObject(),
                                    kSeatedOnlookerParams);
    gm->onlookers[0].meter = MeterDisplay(manSeat, kMeterOffset);
    gm->onlookers[0].closeIn = {-2, 1.2f};  // a bust of his moves the scene towards him

    GameObject* playerSeat = Node(place, "PlayerSeat", {0, kRowY}, kSeatSize);
    Picture(playerSeat, "Chair", "chair", {0, -80}, {220, 280});
    gm->playerAnimController =
        Animate(&Picture(playerSeat, "Character", "player_sitting", {}, kPersonSize)->gameObject(), kPlayerParams);
    // The player animation's event calls into this.
    gm->playerAnimController->gameObject().AddComponent<HandlePlayerAnimationEvent>();
    // Cutlery in his hands; he lets go of it while he strains.
    gm->imagesToDisableOnHold = {Picture(playerSeat, "Fork", "fork", {-110, -20}, {50, 130}),
                                 Picture(playerSeat, "Napkin", "napkin", {110, -40}, {90, 90})};
    BuildFartEffects(playerSeat, *gm, {20, -192.5f, -1});

    GameObject* womanSeat = Node(place, "WomanSeat", {420, kRowY}, kSeatSize);
    Picture(womanSeat, "Chair", "chair", {0, -80}, {220, 280});
    gm->onlookers[1].animator = Animate(&Picture(womanSeat, "Girl", "woman_sitting", {}, kPersonSize)->gameObject(),
                                      kSeatedOnlookerParams);
    gm->onlookers[1].meter = MeterDisplay(womanSeat, kMeterOffset);
    gm->onlookers[1].closeIn = {2, 1.2f};

    GameObject* farRight = Node(place, "SeatFarRight", {840, kRowY}, kSeatSize);
    Picture(farRight, "Chair", "chair", {0, -80}, {220, 280});
    // The right end of her walk: she waits there beside the empty chair, on the screen at 16:9.
    GameObject* rightEnd = Node(place, "RowEndRight", {840 - kSeatSpacing / 2, kRowY});

    gm->characters = {&farLeft->transform(), &manSeat->transform(), &playerSeat->transform(),
                      &womanSeat->transform(), &rightEnd->transform()};

    GameObject* tables = Node(place, "Tables");
    Picture(tables, "TableLeft", "table", {-420, kTablesY}, {520, kTableHeight});
    Picture(tables, "TableMiddle", "table", {0, kTablesY}, {520, kTableHeight});
    Picture(tables, "TableRight", "table", {420, kTablesY}, {520, kTableHeight});

    // His puff and burp come out in front of the tablecloth, where they can be seen.
    GameObject* playerFront = Node(place, "PlayerFront", {0, kRowY}, kSeatSize);
    gm->animatorObjRef = Hidden(&Picture(playerFront, "FartAnim", "fart_puff", {60, -180}, {220, 160})->gameObject());
    gm->burpAnimatorObjRef = Hidden(&Picture(playerFront, "BurpAnim", "burp_puff", {0, 220}, {160, 120})->gameObject());

    gm->extraObjs = {&background->transform(), &kitchen->gameObject().transform(), &tables->transform()};

    BuildFoodDistraction(place, *gm,
                         {.foodSprite = "food_burger",
                          .rawFoodSprite = "food_raw_chicken",
                          .spawnPoints = {{-300, -230}, {150, -230}, {560, -230}},
                          .tutorialHint = "Grab the burger for an ultra fart!",
                          .dismissButton = true});
    gm->characterCaption = BuildCaptionBubble(stage)->AddComponent<CharacterCaption>();

    BuildLevelSounds(stage, *gm);
    auto* voices = stage.sounds->AddComponent<AudioManager>();
    voices->blackManAudio = SoundSource(stage.sounds, "BlackManVoice", nullptr);
    voices->ladyAudio = SoundSource(stage.sounds, "LadyVoice", nullptr);
    gm->climbUpTableAudioClip = Clip("climb_up_table");
    gm->onlookers[0].clips = VoiceLines("man", 6, 6);
    gm->onlookers[1].clips = VoiceLines("woman", 6, 6);
    gm->waitress.clips = VoiceLines("waitress", 6, 6);
    gm->fartSprites = {"player_leg_up_left", "player_leg_up_right"};

    BuildOverlay(scene, *gm, {.level = gm->level, .infoText = true, .tuningPanel = true});
}

} // namespace scenes
