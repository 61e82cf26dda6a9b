// What a level's scene gives its controller: the objects, pictures, sounds and animators
// that the play shows and drives, under the game's original field names. The scene sets every one
// (a scene test checks each that a level reads); the controller's play never assigns them.
#pragma once
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/ui.h"

class CharacterCaption;

// The controller's base (LevelController): its fields are the controller's own.
struct LevelScene {
    // ---- Pushing and holding -------------------------------------------------------------
    std::vector<engine::Image*> imagesToDisableOnHold;  // level 1
    engine::AudioSource* fartAudioSource = nullptr;
    engine::AudioClip* mediumFartAudio = nullptr;
    engine::AudioClip* hugeFartAudio = nullptr;
    engine::ParticleSystem* fartParticles = nullptr;
    engine::ParticleSystem* fartGasParticles = nullptr;
    engine::GameObject* fartBubbleAnim = nullptr;  // level 2
    engine::GameObject* animatorObjRef = nullptr;
    engine::GameObject* burpAnimatorObjRef = nullptr;
    std::vector<std::string> fartSprites;  // the two lifted-leg pictures
    engine::GameObject* greatTextAnim = nullptr;
    engine::Button* pushBtn = nullptr;
    engine::Button* holdBtn = nullptr;

    // ---- Characters and the player -------------------------------------------------------
    std::vector<engine::Transform*> characters;        // levels 1-2: the seats, 2 the player's
    std::vector<engine::Transform*> sittingCharacter;  // the seated onlookers (levels 1-2: filled at start)
    engine::Transform* fatMan = nullptr;               // levels 3-4: the player
    engine::GameObject* charcterWhenGameOver = nullptr;
    engine::Animator* playerAnimController = nullptr;
    engine::GameObject* girlWithMan = nullptr;  // level 2
    std::string coupleGirlRotateSprite;
    std::vector<engine::Animator*> toiletCharAnims;  // level 4
    std::vector<engine::AudioSource*> toiletCharsAudioSource;
    engine::Animator* loudSpeakerAnim = nullptr;  // level 3

    // ---- Food ----------------------------------------------------------------------------
    engine::GameObject* foodObj = nullptr;
    engine::GameObject* foodObjBtn = nullptr;
    engine::GameObject* rawFoodObj = nullptr;
    engine::GameObject* UICanvas = nullptr;
    std::vector<engine::Transform*> foodObjSpawnPoints;
    engine::GameObject* foodObjBlocker = nullptr;
    engine::GameObject* foodObjBlockerBtn = nullptr;
    engine::AudioClip* foodAppearAudioClip = nullptr;
    engine::AudioClip* rawFoodClickedAudioClip = nullptr;
    engine::InputField* minValue = nullptr;
    engine::InputField* maxValue = nullptr;

    // ---- Ultra fart and blast effects ----------------------------------------------------
    engine::AudioClip* ultraFartAudioClip = nullptr;
    engine::AudioClip* hundredPerCentFartAudioClip = nullptr;
    engine::AudioClip* gameOverAudioClip = nullptr;  // sounded once what ended the play is heard
    engine::AudioClip* climbUpTableAudioClip = nullptr;
    engine::Animator* kitchen = nullptr;
    std::vector<engine::GameObject*> ultraFartWaves;
    std::vector<engine::GameObject*> elementsToDisableUltraFart;
    std::vector<engine::GameObject*> charactersUltraFartImage;
    engine::GameObject* wavesOnWaterAfterUltraFart = nullptr;
    std::vector<engine::Transform*> extraObjs;
    engine::GameObject* amazingTextAnim = nullptr;
    std::vector<std::string> ultraFartTexts;
    engine::GameObject* gameOverFartparticle = nullptr;

    // ---- Score, end of play and navigation -----------------------------------------------
    engine::TextMesh* scoreText = nullptr;
    engine::Transform* scoreTextPrefab = nullptr;
    engine::Transform* scoreTextPrefabParent = nullptr;
    std::vector<std::string> hugeFartTexts;
    engine::AudioClip* levelCompleteAudioClip = nullptr;
    engine::GameObject* fiveHundredScorePanelText = nullptr;
    engine::GameObject* gameOverPanel = nullptr;
    engine::GameObject* levelCompletePanel = nullptr;
    engine::GameObject* pausePanel = nullptr;
    engine::GameObject* pauseBtn = nullptr;
    engine::Animator* fadeInOutAnim = nullptr;
    engine::AudioSource* bgAudioSource = nullptr;
    engine::AudioClip* thudAudioClip = nullptr;
    engine::GameObject* fartInfoTextObj = nullptr;

    // ---- General sound and captions ------------------------------------------------------
    engine::AudioSource* _audio = nullptr;
    engine::AudioClip* dangerWhenSomeoneSeeYou = nullptr;
    CharacterCaption* characterCaption = nullptr;  // may be absent: then no captions
};
