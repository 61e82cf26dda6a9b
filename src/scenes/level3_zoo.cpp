// Level 3, the zoo: the player stands on the visitors' path with a gorilla on his far left, a
// crocodile in its pool and a lion nearer in, and a family on a bench on his far right. The
// loudspeaker announces the verdicts of the two in the middle; a parrot flies across now and then.
#include "level/game_managers.h"
#include "menu/scene_widgets.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace scenes {

using namespace engine;

void BuildZoo(Scene& scene) {
    Stage stage = BuildStage(scene, "GameManagerLevel3");
    auto* gm = stage.content->AddComponent<GameManagerLevel3>();
    gm->level = scene.buildIndex;  // the catalogue may place this scene at any number
    GameObject* place = stage.content;

    GameObject* background = &Picture(place, "Background", "zoo_bg", {}, kCanvasSize)->gameObject();
    GameObject* enclosures = Node(place, "Enclosures");
    Picture(enclosures, "Trees", "zoo_trees", {0, 330}, {1920, 300});
    Picture(enclosures, "Fence", "zoo_fence", {0, -380}, {1920, 200});
    // Up on the left among the trees, clear of the score display in the corner.
    Image* speaker = Picture(place, "LoudSpeaker", "loudspeaker", {-600, 330}, {160, 160});
    // Silent until a verdict is announced.
    gm->loudSpeakerAnim = Animate(&speaker->gameObject(), kNoParams);
    gm->loudSpeakerAnim->enabled = false;

    // The onlookers, in the order the watch cycles index them: left, right, middle 1, middle 2.
    // The gorilla and the lion are their own pictures; the family and the crocodile sit inside
    // their places.
    Image* gorilla = Picture(place, "Gorilla", "gorilla", {-720, -40}, {320, 420});
    gm->onlookers[0].animator = Animate(&gorilla->gameObject(), kSeatedOnlookerParams);
    gm->onlookers[0].meter = MeterDisplay(&gorilla->gameObject(), {0, 260});
    gm->onlookers[0].closeIn = {-3, 0};  // a bust of his moves the scene towards him

    GameObject* bench = Node(place, "FamilyBench", {720, -130}, {420, 400});
    gm->onlookers[1].animator =
        Animate(&Picture(bench, "Family", "family", {}, {400, 380})->gameObject(), kSeatedOnlookerParams);
    gm->onlookers[1].meter = MeterDisplay(bench, {-80, 250});  // inwards: whole at the close-in
    gm->onlookers[1].closeIn = {2, 0};

    GameObject* crocPool = Node(place, "CrocPool", {-340, -290}, {440, 220});
    gm->onlookers[2].animator =
        Animate(&Picture(crocPool, "Croc", "croc", {}, {420, 200})->gameObject(), kSeatedOnlookerParams);
    gm->onlookers[2].meter = MeterDisplay(crocPool, {0, 150});
    gm->onlookers[2].closeIn = {-1.5f, 0};

    Image* lion = Picture(place, "Lion", "lion", {340, -20}, {360, 340});
    gm->onlookers[3].animator = Animate(&lion->gameObject(), kSeatedOnlookerParams);
    gm->onlookers[3].meter = MeterDisplay(&lion->gameObject(), {0, 230});
    gm->onlookers[3].closeIn = {1.5f, 0};

    gm->sittingCharacter = {&gorilla->gameObject().transform(), &bench->transform(), &crocPool->transform(),
                            &lion->gameObject().transform()};

    GameObject* fatMan = Node(place, "FatMan", {0, -200}, {320, 440});
    // His shadow stays on the ground under him, also while a blow-out carries him off.
    auto* shadow = Picture(fatMan, "PlayerShadow", "player_shadow", {0, -215}, {260, 60})
                       ->gameObject().AddComponent<FolowParent>();
    gm->playerAnimController =
        Animate(&Picture(fatMan, "Character", "fatman_standing", {}, {320, 440})->gameObject(), kPlayerParams);
    shadow->player = &gm->playerAnimController->gameObject();
    // The player animation's event calls into this.
    gm->playerAnimController->gameObject().AddComponent<HandlePlayerAnimationEvent>();
    gm->animatorObjRef = Hidden(&Picture(fatMan, "FartAnim", "fart_puff", {60, -160}, {220, 160})->gameObject());
    BuildFartEffects(fatMan, *gm, {32, -50, -1});
    gm->fatMan = &fatMan->transform();

    gm->extraObjs = {&background->transform(), &enclosures->transform()};

    // The overlay here waits for the parrot, the first time it flies by.
    BuildFoodDistraction(place, *gm,
                         {.foodSprite = "food_hot_dog",
                          .rawFoodSprite = "food_raw_meat",
                          .spawnPoints = {{-540, -420}, {170, -430}, {560, -420}},
                          .tutorialHint = "Tap the parrot to calm everyone down!"});
    BuildBird(stage, *gm, gm->level, "bird_parrot", {180, 140});

    BuildLevelSounds(stage, *gm);
    // The gorilla has one grunt and one roar; the others speak remarks, then verdicts.
    gm->onlookers[0].clips = VoiceLines("gorilla", 1, 1);
    gm->onlookers[1].clips = VoiceLines("family", 6, 6);
    gm->onlookers[2].clips = VoiceLines("croc", 6, 4);
    gm->onlookers[3].clips = VoiceLines("lion", 6, 3);
    gm->fartSprites = {"fatman_leg_up_left", "fatman_leg_up_right"};

    BuildOverlay(scene, *gm, {.level = gm->level});
}

} // namespace scenes
