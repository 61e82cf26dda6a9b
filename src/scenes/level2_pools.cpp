// Level 2, the pools: the player stands in the water between a man on his left and a woman on
// his right; a waitress serves drinks along the poolside, a couple lounges behind them, and
// the ultra fart sends waves across the pool.
#include "level/game_managers.h"
#include "menu/scene_widgets.h"
#include "onlookers/character_caption.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace scenes {

using namespace engine;

namespace {
constexpr float kWaterY = -170;
constexpr float kPoolsideY = 145;
constexpr Vector2 kSpotSize{300, 380};
constexpr Vector2 kSwimmerSize{280, 360};
constexpr Vector2 kMeterOffset{0, 230};
} // namespace

// The ultra fart here: the swimmers are lifted out of the water as pictures of their own, and
// waves sweep the pool toys away.
void PoolsUltraFartScenery(LevelController& c, bool on) {
    if (on) c._audio->PlayOneShot(c.ultraFartAudioClip);
    if (Transform* water = c.characters[2]->Find("WaterBlank")) water->gameObject().SetActive(!on);
    for (Transform* seated : c.sittingCharacter) seated->gameObject().SetActive(!on);
    for (GameObject* picture : c.charactersUltraFartImage) picture->SetActive(on);
    for (GameObject* wave : c.ultraFartWaves) wave->SetActive(on);
    for (GameObject* element : c.elementsToDisableUltraFart) {
        element->SetActive(!on);
        for (auto& child : element->children()) child->SetActive(!on);
    }
    if (on)
        c.fartBubbleAnim->SetActive(false);
    else
        c.wavesOnWaterAfterUltraFart->SetActive(true);
}

void BuildPools(Scene& scene) {
    Stage stage = BuildStage(scene, "GameManager");
    auto* gm = stage.content->AddComponent<GameManager>();
    gm->level = scene.buildIndex;  // the catalogue may place this scene at any number
    GameObject* place = stage.content;

    GameObject* background = &Picture(place, "Background", "pool_bg", {}, kCanvasSize)->gameObject();
    GameObject* loungers = Node(place, "Loungers");
    Picture(loungers, "LoungerLeft", "lounger", {-630, 200}, {380, 140});
    Picture(loungers, "LoungerRight", "lounger", {700, 200}, {380, 140});

    // The couple on the left lounger; she turns to look when the woman in the water notices.
    // They lie between two of the waitress's stops (the ladder and the man), so that she never
    // waits behind them with a head on her dress.
    GameObject* couple = Node(place, "Couple", {-630, 255}, {320, 200});
    Picture(couple, "ManWithGirl", "couple_man", {-70, 0}, {164, 200});
    Image* girl = Picture(couple, "GirlWithMan", "couple_girl", {70, 0}, {164, 200});
    Animate(&girl->gameObject(), kNoParams);
    gm->girlWithMan = &girl->gameObject();
    gm->coupleGirlRotateSprite = "couple_girl_turned";

    // She walks the back of the poolside at her own height, small with the distance; only the
    // x of a seat matters to her. In front of the loungers, with her head under the couple's
    // and her feet over the swimmers' heads: no one's face ever sits on another's picture.
    GameObject* waitress = &Picture(place, "Waitress", "waitress_pool", {-840, kPoolsideY}, {150, 290})->gameObject();
    gm->waitress.animator = Animate(waitress, kWaitressParams);
    gm->waitress.meter = MeterDisplay(waitress, {16, 175});  // clear of the couple at the man's seat
    gm->waitress.closeIn = {0, 0};  // hers keeps the scene where it is
    gm->waitress.waitressObj = &waitress->transform();

    // The swimmers in a row, left to right; the ladders are the far ends of her walk.
    GameObject* ladderLeft = Node(place, "PoolEdgeLeft", {-840, kWaterY}, kSpotSize);
    Picture(ladderLeft, "Ladder", "pool_ladder", {}, {160, 320});

    GameObject* manSpot = Node(place, "ManSeat", {-420, kWaterY}, kSpotSize);
    gm->onlookers[0].animator =
        Animate(&Picture(manSpot, "BlackMan", "man_swimming", {}, kSwimmerSize)->gameObject(), kSeatedOnlookerParams);
    gm->onlookers[0].meter = MeterDisplay(manSpot, kMeterOffset);
    gm->onlookers[0].closeIn = {-2, -2};  // a bust of his moves the scene towards him

    GameObject* playerSpot = Node(place, "PlayerSeat", {0, kWaterY}, kSpotSize);
    gm->playerAnimController =
        Animate(&Picture(playerSpot, "Character", "player_swimming", {}, kSwimmerSize)->gameObject(), kPlayerParams);
    // The player animation's event calls into this.
    gm->playerAnimController->gameObject().AddComponent<HandlePlayerAnimationEvent>();
    // The water line in front of him; it clears while he rises in the ultra fart.
    Picture(playerSpot, "WaterBlank", "water_blank", {0, -140}, {340, 140});
    gm->charcterWhenGameOver =
        Hidden(&Picture(playerSpot, "GameOverCharacter", "player_blown_up", {}, kSwimmerSize)->gameObject());
    gm->fartBubbleAnim = Hidden(&Picture(playerSpot, "FartBubbles", "fart_bubbles", {40, -150}, {220, 120})->gameObject());
    gm->animatorObjRef = Hidden(&Picture(playerSpot, "FartAnim", "fart_puff", {60, -150}, {220, 160})->gameObject());
    gm->burpAnimatorObjRef = Hidden(&Picture(playerSpot, "BurpAnim", "burp_puff", {0, 200}, {160, 120})->gameObject());
    BuildFartEffects(playerSpot, *gm, {20, -150, -1});

    GameObject* womanSpot = Node(place, "WomanSeat", {420, kWaterY}, kSpotSize);
    gm->onlookers[1].animator =
        Animate(&Picture(womanSpot, "Girl", "woman_swimming", {}, kSwimmerSize)->gameObject(), kSeatedOnlookerParams);
    gm->onlookers[1].meter = MeterDisplay(womanSpot, kMeterOffset);
    gm->onlookers[1].closeIn = {2, -2};

    GameObject* ladderRight = Node(place, "PoolEdgeRight", {840, kWaterY}, kSpotSize);
    Picture(ladderRight, "Ladder", "pool_ladder", {}, {160, 320});

    // Pool toys float about, in front of the swimmers (whose pictures end in a patch of water),
    // until the ultra fart's waves sweep them away.
    GameObject* toys = Node(place, "PoolToys");
    Picture(toys, "Ball", "pool_ball", {-650, -330}, {120, 120});
    Picture(toys, "Ring", "pool_ring", {620, -320}, {200, 120});
    Picture(toys, "Duck", "pool_duck", {250, -370}, {100, 90});
    gm->elementsToDisableUltraFart = {toys};

    gm->characters = {&ladderLeft->transform(), &manSpot->transform(), &playerSpot->transform(),
                      &womanSpot->transform(), &ladderRight->transform()};

    // Shown instead of the swimmers while the ultra fart lifts them out of the water.
    gm->charactersUltraFartImage = {
        Hidden(&Picture(place, "ManUltraFart", "man_ultra_fart", {-420, kWaterY}, kSwimmerSize)->gameObject()),
        Hidden(&Picture(place, "WomanUltraFart", "woman_ultra_fart", {420, kWaterY}, kSwimmerSize)->gameObject())};
    gm->ultraFartWaves = {
        Hidden(&Picture(place, "UltraFartWave1", "wave", {-560, -300}, {640, 120})->gameObject()),
        Hidden(&Picture(place, "UltraFartWave2", "wave", {0, -300}, {640, 120})->gameObject()),
        Hidden(&Picture(place, "UltraFartWave3", "wave", {560, -300}, {640, 120})->gameObject())};
    gm->wavesOnWaterAfterUltraFart =
        Hidden(&Picture(place, "WavesAfterUltraFart", "waves_after", {0, -280}, {1920, 160})->gameObject());

    gm->extraObjs = {&background->transform(), &loungers->transform()};

    BuildFoodDistraction(place, *gm,
                         {.foodSprite = "food_ice_cream",
                          .rawFoodSprite = "food_raw_fish",
                          .spawnPoints = {{-560, 20}, {140, 30}, {600, 20}},
                          .tutorialHint = "Raw fish! Eat it and you blow up.",
                          .dismissButton = true});
    gm->characterCaption = BuildCaptionBubble(stage)->AddComponent<CharacterCaption>();

    BuildLevelSounds(stage, *gm);
    gm->onlookers[0].clips = VoiceLines("man", 6, 6);
    gm->onlookers[1].clips = VoiceLines("woman", 6, 6);
    gm->waitress.clips = VoiceLines("waitress", 6, 6);
    gm->fartSprites = {"swimmer_leg_up_left", "swimmer_leg_up_right"};

    BuildOverlay(scene, *gm, {.level = gm->level, .infoText = true, .tuningPanel = true});
}

} // namespace scenes
