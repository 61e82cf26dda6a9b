// Level 4, the job: the player works at his desk in an open office. His supervisor watches
// him from the left and only looks away when one of the three toilet cubicles at the back
// gets noisy; a pigeon strays in through the window now and then.
#include "level/game_managers.h"
#include "menu/scene_widgets.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

namespace scenes {

using namespace engine;

void BuildOffice(Scene& scene) {
    Stage stage = BuildStage(scene, "GameManagerLevel4");
    auto* gm = stage.content->AddComponent<GameManagerLevel4>();
    gm->level = scene.buildIndex;  // the catalogue may place this scene at any number
    GameObject* place = stage.content;

    GameObject* background = &Picture(place, "Background", "office_bg", {}, kCanvasSize)->gameObject();
    // The tube over the desks has seen better days.
    GameObject* tube = Node(place, "CeilingLight", {0, 500});
    auto* flicker = tube->AddComponent<Flickering_Light>();
    flicker->flickerLight = tube->AddComponent<Light>();

    // Three cubicles at the back; whoever is inside makes the noise the supervisor turns to.
    // Low enough that the heads over the doors stay clear of the score display.
    GameObject* toilets = Node(place, "Toilets", {520, 130}, {800, 420});
    for (int i = 0; i < 3; ++i) {
        const std::string number = std::to_string(i + 1);
        GameObject* cubicle = &Picture(toilets, "Cubicle" + number, "cubicle_door",
                                       {-260.0f + 260.0f * static_cast<float>(i), 0}, {240, 400})
                                   ->gameObject();
        GameObject* occupant =
            &Picture(cubicle, "ToiletCharacter", "toilet_worker_" + number, {0, 150}, {180, 200})->gameObject();
        gm->toiletCharAnims.push_back(Animate(occupant, kToiletCharacterParams));
        gm->toiletCharsAudioSource.push_back(SoundSource(occupant, "Noise", Clip("toilet_noise_" + number)));
    }

    // The supervisor; his meter shows from the moment he starts watching.
    Image* supervisor = Picture(place, "Supervisor", "supervisor", {-560, -40}, {300, 460});
    gm->onlookers[0].animator = Animate(&supervisor->gameObject(), kSupervisorParams);
    gm->onlookers[0].meter = MeterDisplay(&supervisor->gameObject(), {80, 290});  // inwards: whole at the close-in
    gm->onlookers[0].closeIn = {-1, -1};  // a bust of his moves the scene towards him

    GameObject* fatMan = Node(place, "FatMan", {120, -150}, {320, 440});
    // His shadow stays on the ground under him, also while a blow-out carries him off.
    auto* shadow = Picture(fatMan, "PlayerShadow", "player_shadow", {0, -215}, {260, 60})
                       ->gameObject().AddComponent<FolowParent>();
    gm->playerAnimController =
        Animate(&Picture(fatMan, "Character", "office_fatman", {}, {320, 440})->gameObject(), kPlayerParams);
    shadow->player = &gm->playerAnimController->gameObject();
    // The player animation's event calls into this.
    gm->playerAnimController->gameObject().AddComponent<HandlePlayerAnimationEvent>();
    gm->charcterWhenGameOver =
        Hidden(&Picture(fatMan, "GameOverCharacter", "office_fatman_blown_up", {}, {320, 440})->gameObject());
    BuildFartEffects(fatMan, *gm, {20, -120, -1});
    gm->fatMan = &fatMan->transform();

    GameObject* desks = Node(place, "Desks");
    Picture(desks, "DeskPlayer", "desk", {120, -330}, {560, 220});
    Picture(desks, "DeskSupervisor", "desk_small", {-560, -300}, {420, 200});
    Picture(desks, "WaterCooler", "water_cooler", {-860, -200}, {120, 300});

    gm->extraObjs = {&background->transform(), &toilets->transform(), &desks->transform()};

    BuildFoodDistraction(place, *gm,
                         {.foodSprite = "food_donut",
                          .rawFoodSprite = "food_raw_egg",
                          .spawnPoints = {{-300, -240}, {380, -240}, {780, -260}},
                          .tutorialHint = "Tap the pigeon to calm your boss down!"});
    BuildBird(stage, *gm, gm->level, "bird_pigeon", {170, 130});

    BuildLevelSounds(stage, *gm);
    gm->onlookers[0].clips = VoiceLines("supervisor", 9, 9);
    gm->fartSprites = {"office_fatman_leg_up_left", "office_fatman_leg_up_right"};

    BuildOverlay(scene, *gm, {.level = gm->level});
}

} // namespace scenes
