// The level controller: the hub of one play of a level. It owns all state of the play and
// every rule of the bar, the controls, the frame update and the watch cycles. One
// implementation serves the three controller classes (`GameManager` for levels 1 and 2,
// `GameManagerLevel3`, `GameManagerLevel4`); what differs between levels is the table in
// level_rules.h and a few named hooks. A controller lives exactly as long as its scene.
#pragma once
#include <string>
#include <vector>

#include "core/global.h"
#include "core/scriptable.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "engine/ui.h"
#include "level/fart_bar.h"
#include "level/level_rules.h"
#include "level/play_state.h"
#include "onlookers/onlooker.h"
#include "onlookers/waitress.h"
#include "scoring/bird.h"

class LevelController : public engine::Component, public Inspectable {
public:
    using Routine = engine::Routine;
    using RoutineHandle = engine::RoutineHandle;
    using Vector3 = engine::Vector3;

    // The routines that are started and stopped by name, each name written once.
    static constexpr engine::RoutineName kShowBird{"ShowBird"};
    static constexpr engine::RoutineName kShowFood{"ShowFood"};
    static constexpr engine::RoutineName kReActiveFillingFartBar{"ReActiveFillingFartBar"};
    static constexpr engine::RoutineName kStartMoveWithDelay{"StartMoveWithDelay"};

    // ---- Identity ------------------------------------------------------------------------
    int32_t level = 1;
    bool gameOver = false;
    // Where the play stands; the time scale and the controls' interactivity are its to write.
    PlayState play;

    // ---- Fart bar and holding ------------------------------------------------------------
    FartBar fartBar;
    std::vector<engine::Image*> imagesToDisableOnHold;

    // ---- Pushing -------------------------------------------------------------------------
    bool playerFarting = false;
    float startTime = 0;
    engine::AudioSource* fartAudioSource = nullptr;
    engine::AudioClip* defaultFartAudioClip = nullptr;
    engine::AudioClip* mediumFartAudio = nullptr;
    engine::AudioClip* hugeFartAudio = nullptr;
    engine::ParticleSystem* fartParticles = nullptr;
    engine::ParticleSystem* fartGasParticles = nullptr;
    engine::GameObject* fartBubbleAnim = nullptr;
    engine::GameObject* animatorObjRef = nullptr;
    engine::GameObject* burpAnimatorObjRef = nullptr;
    std::vector<std::string> fartSprites;
    engine::GameObject* greatTextAnim = nullptr;
    bool ultrafartStarted = false;
    int ultraFartsBegun = 0;  // in this play: each ultra fart's routines know whether a later one has begun
    bool decreaseSusBarStarted = false;
    engine::Button* pushBtn = nullptr;
    engine::Button* holdBtn = nullptr;

    // ---- Onlookers and busted meters -----------------------------------------------------
    bool customerWatching = false;
    int32_t customerIndex = 0;
    bool customerCheck = false;
    float requiredHoldTime = 1.5f;
    // The level's cast in customerIndex order, and the waitress of levels 1-2. The
    // per-onlooker fields (`leftCharacterSlider`, `pointerDownTimerLeftCharacter`,
    // `maleSounds`, ...) are their parts: OnlookerNamed finds the one a name belongs to.
    std::vector<Onlooker> onlookers;
    Waitress waitress;
    RoutineHandle moveRandomHeadCoroutine;
    std::vector<engine::Transform*> sittingCharacter;
    int32_t customerbustedRandomAnimNo = 0;
    int32_t randomCustomerAudioIndex = 0;
    float audioLength = 0;
    // The onlooker whose part a field name is in this level (his `names`),
    // or nullptr when no onlooker of this level has it.
    Onlooker* OnlookerNamed(std::string_view fieldName);
    const Onlooker* OnlookerNamed(std::string_view fieldName) const;

    // ---- Characters and the player -------------------------------------------------------
    std::vector<engine::Transform*> characters;
    engine::Transform* fatMan = nullptr;
    engine::Transform* playerObj = nullptr;
    engine::GameObject* charcterWhenGameOver = nullptr;
    Vector3 characterTargetPos;
    bool gameEndedAndMovePlayerUp = false;
    float multipleValue = 50;
    engine::Animator* playerAnimController = nullptr;
    engine::GameObject* girlWithMan = nullptr;
    std::string coupleGirlDefaultSprite;
    std::string coupleGirlRotateSprite;
    std::vector<engine::Animator*> toiletCharAnims;
    std::vector<engine::AudioSource*> toiletCharsAudioSource;
    int32_t toiletCharIndex = 0;
    engine::Animator* loudSpeakerAnim = nullptr;

    // ---- Bird (levels 3-4) ---------------------------------------------------------------
    Bird bird;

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
    bool firstTimeFoodAppear = false;
    bool firstTimeRawFoodAppear = false;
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
    int32_t score = 0;
    float targetPoints = 500;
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
    CharacterCaption* characterCaption = nullptr;

    // ---- Start-up (runs when the scene starts) -------------------------------------------
    void Awake() override;
    void OnDestroy() override;  // the level ends: the next scene runs at full speed
    void StartGame();
    Routine StartWithDelay();

    // ---- Fart bar ------------------------------------------------------------------------
    void IncreseFartRateByTIme();
    void FillIncomingFartBar();
    Routine AnimateIncomingBar(float start, float end);
    Routine DecreaseFartBar();
    Routine ReActiveFillingFartBar();
    void ScheduleFilling();  // FillIncomingFartBar: first tick now-ish, then every second

    // ---- Push and hold -------------------------------------------------------------------
    void PushFart();
    Routine PushPressed();
    void UnPushFart();
    void HoldFart();
    void UnHoldFart();
    void HoldButtonClicked();
    void LiftRandomPlayerLeg();
    Routine PlayfartAfterDelay();

    // ---- Frame update --------------------------------------------------------------------
    void Update() override;

    // ---- Watch cycles --------------------------------------------------------------------
    Routine MoveRandomHead(float delay);
    Routine MoveRandomHeadMiddleCharacters(float delay);

    // ---- Later parts of play (declared here; their full rules live in their own files) ---
    Routine PlayerDetected();
    Routine WaitressDetected();
    void LeftCharacterBusted();
    void RightCharacterBusted();
    void MiddleCharacter1Busted();
    void MiddleCharacter2Busted();
    void WaitressBusted();
    void SetupWaitress();
    Routine StartMoveWithDelay();
    void ReleaseScore(bool isUltraFartMove);
    void ActivateUltraFartMove();
    void ShowFoodAfterDelay();
    void ShowBirdAfterDelay();
    Routine ShowBird();
    void GameOver();
    Routine DoFartBlast();
    // Levels 3-4: the bird calms the onlookers down, emptying their meters.
    Routine StartDecreasingSuspicionSlider();

    // ---- Onlookers react -----------------------------------------------------------------
    // The remark's side routines and the verdict's (detection.cpp), the waitress's reaction
    // (waitress.cpp) and the non-repeating draws of remark and verdict lines (caption_pools.cpp).
    Routine DoSuspicionFalseAfterDelay(float delay);
    // The player's glance at the onlooker who saw him (level 4: always to the left).
    Routine ChangePlayerState(bool rightCustomer);
    Routine DisableCustomerAndWaitressAudioAfterDelay();
    Routine EnableSpeakerAfterSeconds(float verdictLength);
    // The close-in after a bust, towards the busting onlooker (by his closeIn).
    Routine GoToPosition(engine::Vector2 closeIn);
    Routine ChangeWaitressState();
    Routine SetWaitressAnimationsToDefault();
    int32_t GetSuspiciousMaleRandomIndex();
    int32_t GetBustedMaleRandomIndex();
    int32_t GetSuspiciousFemaleRandomIndex();
    int32_t GetBustedFemaleRandomIndex();
    int32_t GetSuspiciousWaitressRandomIndex();
    int32_t GetBustedWaitressRandomIndex();
    // What simulate sees of these (onlookers_state.cpp).
    void WriteOnlookersState(JsonWriter& out) const;

    // ---- Scoring, specials, end of play, navigation --------------------------------------
    // Scoring and the level-complete hand-over (score.cpp).
    void IncreaseScore();
    void LevelComplete();  // the tail of ReleaseScore when the target is reached
    Routine PlaySomeAnim();
    // Game over and the freeze both endings share (game_over.cpp).
    void Reset();
    Routine LoadAdvertisment();
    Routine SoundGameOver(float after);
    bool gameOverRan = false;  // GameOver has run in this play
    // The blast (fart_blast.cpp).
    Routine ShakeObject(engine::GameObject* objectToShake, float totalShakeDuration, float decreasePoint,
                        bool objectIs2D);
    // The ultra fart (ultra_fart.cpp).
    void DullScene(engine::Color _color);
    Routine DecreaseFartBarValue();
    Routine StopUltraFartAfterDelay();
    // Food and bird (food_and_bird.cpp).
    Routine ShowFood();
    void ActivateRawFoodGameOver();
    void RemoveRawFoodFromScreen();
    void ActivateBirdPressed();
    void Set();
    void ResetBirdTut();
    // Pause and the ways out of a level (level_navigation.cpp).
    void PauseGame();
    void ResumeGame();
    void RestartGame();
    void GoBackToMainMenu();
    void LoadNextLevel();
    void HTPCPressed();
    void Share();
    std::string MyEscapeURL(std::string url);
    Routine LoadScene();
    Routine FadeCanvasGroup(engine::CanvasGroup* cg, float start, float end, float lerpTime);
    // The sound sources PauseGame pauses and ResumeGame resumes, in order.
    std::vector<engine::AudioSource*> PauseList() const;
    // What simulate sees of these (play_end_state.cpp).
    void WritePlayEndState(JsonWriter& out) const;

    // What simulate and tests see (level_scripting.cpp).
    engine::GameObject* ControlByField(std::string_view field) const override;
    bool CallOperation(std::string_view name, const std::optional<std::string>& arg) override;
    std::vector<std::string> OperationNames() const override;
    void WriteState(JsonWriter& out) const override;
    bool CanPause() const override { return play.CanPause(); }

    // The rules of this controller's level: its catalogue entry's, read at Awake.
    const LevelRules& rules() const { return *rules_; }
    // The player's normal picture: the child "Character" of the player's seat or of `fatMan`.
    engine::Transform* PlayerPicture() const;

protected:
    // `cast`: who watches in this class's levels; the scene gives them their parts before
    // Awake reads the level's rules.
    explicit LevelController(WatchKind cast);
    LevelController(const LevelController&) = default;
    // Registers this controller as its class's `Instance` unless a live one exists.
    virtual void Register() = 0;
    const LevelRules* rules_ = nullptr;
    WatchKind cast_;

private:
    void FillMeters();
    Row SeatsRow() const;  // the row the waitress walks
    Routine WatchCycleSeated(float delay, bool middle);
    Routine WatchCycleSupervisor(float delay);
    void BlowOut();
    void SetImagesOnHold(bool enabled);
    void ShowMeterOf(int index, bool shown);

    // ---- Onlookers react: shared steps ---------------------------------------------------
    Onlooker& OnlookerAt(int index);       // the one a customerIndex names at a watch or a detection
    Onlooker* BustingOnlooker(int index);  // the one a busting operation names, if any
    void Caption(const Onlooker& who, CharacterCaption::CharacterState state, int32_t line);
    void Busted(int index);

    // ---- Scoring, specials, end of play, navigation: shared steps ------------------------
    // Scores a push or an ultra fart of this age (ReleaseScore: the one that began at startTime).
    void ReleaseScoreOf(float age, bool isUltraFartMove);
    // The watching onlooker looks away (the ultra fart and the bird).
    void StopTheWatcher();
    // A tutorial stops a running push without scoring it; `particles`: its clouds stop too.
    void InterruptPushForTutorial(bool particles);
    // A tutorial ends: time runs again, the overlay goes, the controls come back, the key is stored.
    void CloseTutorial(const char* key);
    void RestartShowFood();
    void RestartShowBird();
    bool AnyMeterAboveZero() const;
    void UltraFartScenery(bool on);
    void SetAllPlayerBools(bool value);
    // A special (the ultra fart, the bird) takes over: the controls rest, the filling stops,
    // the praise, the warning and the strain go, and the scene dims.
    void FreezeForSpecial(PlayState::Phase special);
};

// Levels 1 (restaurant) and 2 (pools); `level` selects which.
class GameManager final : public LevelController {
public:
    GameManager() : LevelController(WatchKind::Seated) {}
    static inline engine::Weak<GameManager> Instance;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<GameManager>(*this); }
    const char* TypeName() const override { return "GameManager"; }
protected:
    void Register() override;
};

// Level 3, the zoo.
class GameManagerLevel3 final : public LevelController {
public:
    GameManagerLevel3() : LevelController(WatchKind::Zoo) { level = 3; }
    static inline engine::Weak<GameManagerLevel3> Instance;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<GameManagerLevel3>(*this); }
    const char* TypeName() const override { return "GameManagerLevel3"; }
protected:
    void Register() override;
};

// Level 4, the office.
class GameManagerLevel4 final : public LevelController {
public:
    GameManagerLevel4() : LevelController(WatchKind::Supervisor) { level = 4; }
    static inline engine::Weak<GameManagerLevel4> Instance;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<GameManagerLevel4>(*this); }
    const char* TypeName() const override { return "GameManagerLevel4"; }
protected:
    void Register() override;
};

// The controller of the running level, as the controls find it through Global.currentLevel.
LevelController* RunningLevelController();
