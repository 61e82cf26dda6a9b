// The level controller: the hub of one play of a level. It owns the play's state and composes
// its subjects (the fart bar, the onlookers and the waitress, the bird, the play state); its
// operations keep the game's original names, each a short run of steps over them, in the chapter files of
// src/level/ named for what they do. One implementation serves the three controller classes
// (game_managers.h); what differs between levels is their rules (level_rules.h) and a few named
// hooks. A controller lives exactly as long as its scene.
#pragma once
#include <string>
#include <vector>

#include "core/scriptable.h"
#include "engine/engine.h"
#include "level/fart_bar.h"
#include "level/level_rules.h"
#include "level/level_scene.h"
#include "level/play_state.h"
#include "onlookers/character_caption.h"
#include "onlookers/onlooker.h"
#include "onlookers/waitress.h"
#include "scoring/bird.h"

class LevelController : public engine::Component, public Inspectable, public LevelScene {
public:
    using Routine = engine::Routine;
    using RoutineHandle = engine::RoutineHandle;
    using Vector3 = engine::Vector3;

    // The routines that are started and stopped by name, each name written once.
    static constexpr engine::RoutineName kShowBird{"ShowBird"};
    static constexpr engine::RoutineName kShowFood{"ShowFood"};
    static constexpr engine::RoutineName kReActiveFillingFartBar{"ReActiveFillingFartBar"};
    static constexpr engine::RoutineName kStartMoveWithDelay{"StartMoveWithDelay"};

    // ---- The play's state (what the scene gives it: LevelScene) ---------------------------
    int32_t level = 1;
    bool gameOver = false;
    bool gameOverRan = false;  // GameOver has run in this play
    PlayState play;            // the time scale and the controls' interactivity are its to write
    FartBar fartBar;
    bool playerFarting = false;
    float startTime = 0;
    engine::AudioClip* defaultFartAudioClip = nullptr;
    bool ultrafartStarted = false;
    int ultraFartsBegun = 0;  // in this play: each ultra fart's routines know whether a later one has begun
    bool decreaseSusBarStarted = false;
    // The level's cast in customerIndex order, and the waitress of levels 1-2. The
    // per-onlooker fields (`leftCharacterSlider`, `pointerDownTimerLeftCharacter`,
    // `maleSounds`, ...) are their parts: OnlookerNamed finds the one a name belongs to.
    std::vector<Onlooker> onlookers;
    Waitress waitress;
    bool customerWatching = false;
    int32_t customerIndex = 0;
    bool customerCheck = false;
    float requiredHoldTime = 1.5f;
    RoutineHandle moveRandomHeadCoroutine;
    int32_t customerbustedRandomAnimNo = 0;
    int32_t randomCustomerAudioIndex = 0;
    float audioLength = 0;
    engine::Transform* playerObj = nullptr;
    Vector3 characterTargetPos;
    bool gameEndedAndMovePlayerUp = false;
    float multipleValue = 50;
    std::string coupleGirlDefaultSprite;
    int32_t toiletCharIndex = 0;
    Bird bird;
    bool firstTimeFoodAppear = false;
    bool firstTimeRawFoodAppear = false;
    int32_t score = 0;
    float targetPoints = 500;

    // The onlooker whose part a field name is in this level (his `names`), or nullptr.
    Onlooker* OnlookerNamed(std::string_view fieldName);
    const Onlooker* OnlookerNamed(std::string_view fieldName) const;
    // The rules of this controller's level: its catalogue entry's, read at Awake.
    const LevelRules& rules() const { return *rules_; }
    // The player's normal picture: the child "Character" of the player's seat or of `fatMan`.
    engine::Transform* PlayerPicture() const;

    // ---- Start-up and the frame (start_up.cpp, frame_update.cpp) -------------------------
    void Awake() override;
    void OnDestroy() override;  // the level ends: the next scene runs at full speed
    void StartGame();
    Routine StartWithDelay();
    void Update() override;
    void LateUpdate() override;  // what the meters that are up show, once everyone has moved

    // ---- The bar and the controls (filling.cpp, push_hold.cpp) ---------------------------
    void IncreseFartRateByTIme();
    void FillIncomingFartBar();
    Routine AnimateIncomingBar(float start, float end);
    Routine DecreaseFartBar();
    Routine ReActiveFillingFartBar();
    void ScheduleFilling();  // FillIncomingFartBar: first tick now-ish, then every second
    void PushFart();
    Routine PushPressed();
    void UnPushFart();
    void HoldFart();
    void UnHoldFart();
    void HoldButtonClicked();
    void LiftRandomPlayerLeg();
    Routine PlayfartAfterDelay();

    // ---- Onlookers (watch_cycle.cpp, detection.cpp, waitress.cpp, caption_pools.cpp) -----
    Routine MoveRandomHead(float delay);
    Routine MoveRandomHeadMiddleCharacters(float delay);
    Routine PlayerDetected();
    Routine DoSuspicionFalseAfterDelay(float delay);
    // The player's glance at the onlooker who saw him (level 4: always to the left).
    Routine ChangePlayerState(bool rightCustomer);
    void LeftCharacterBusted();
    void RightCharacterBusted();
    void MiddleCharacter1Busted();
    void MiddleCharacter2Busted();
    Routine DisableCustomerAndWaitressAudioAfterDelay();
    Routine EnableSpeakerAfterSeconds(float verdictLength);
    // The close-in after a bust, towards the busting onlooker (by his closeIn).
    Routine GoToPosition(engine::Vector2 closeIn);
    void SetupWaitress();
    Routine StartMoveWithDelay();
    Routine WaitressDetected();
    Routine ChangeWaitressState();
    Routine SetWaitressAnimationsToDefault();
    void WaitressBusted();
    int32_t GetSuspiciousMaleRandomIndex();
    int32_t GetBustedMaleRandomIndex();
    int32_t GetSuspiciousFemaleRandomIndex();
    int32_t GetBustedFemaleRandomIndex();
    int32_t GetSuspiciousWaitressRandomIndex();
    int32_t GetBustedWaitressRandomIndex();
    // Levels 3-4: the bird calms the onlookers down, emptying their meters (suspicion_recovery.cpp).
    Routine StartDecreasingSuspicionSlider();

    // ---- Scoring and specials (scoring_in_play.cpp, ultra_fart.cpp, look_away.cpp, food_and_bird.cpp)
    void ReleaseScore(bool isUltraFartMove);
    void IncreaseScore();
    void ActivateUltraFartMove();
    void DullScene(engine::Color _color);
    Routine DecreaseFartBarValue();
    Routine StopUltraFartAfterDelay();
    void ShowFoodAfterDelay();
    Routine ShowFood();
    void ActivateRawFoodGameOver();
    void RemoveRawFoodFromScreen();
    void ShowBirdAfterDelay();
    Routine ShowBird();
    void ActivateBirdPressed();
    void Set();
    void ResetBirdTut();

    // ---- End of play and the ways out (game_over.cpp, fart_blast.cpp, level_navigation.cpp)
    void GameOver();
    // A bust's panel stands beside the verdict rather than over it: on the side of the screen
    // away from the speaker, whose face and words the close-in has just put in view.
    void SetGameOverPanelAside(const engine::Transform& speaker);
    void Reset();
    void LevelComplete();  // the tail of ReleaseScore when the target is reached
    Routine PlaySomeAnim();
    Routine LoadAdvertisment();
    Routine SoundGameOver(float after);
    Routine DoFartBlast();
    Routine ShakeObject(engine::GameObject* objectToShake, float totalShakeDuration, float decreasePoint,
                        bool objectIs2D);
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

    // ---- What simulate and tests see (level_scripting.cpp, onlookers_state.cpp, play_end_state.cpp)
    engine::GameObject* ControlByField(std::string_view field) const override;
    bool CallOperation(std::string_view name, const std::optional<std::string>& arg) override;
    std::vector<std::string> OperationNames() const override;
    void WriteState(JsonWriter& out) const override;
    void WriteOnlookersState(JsonWriter& out) const;
    void WritePlayEndState(JsonWriter& out) const;
    bool CanPause() const override { return play.CanPause(); }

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
    // Steps more than one chapter takes (each defined in the chapter named).
    void FillMeters();                       // frame_update.cpp
    int WatcherIndex() const;  // the onlooker whose meter farting fills now, or -1
    Routine WatchCycleSeated(float delay, bool middle);  // watch_cycle.cpp
    Routine WatchCycleSupervisor(float delay);
    void ShowMeterOf(int index, bool shown);
    Onlooker& OnlookerAt(int index);  // detection.cpp: whom a customerIndex names
    void Caption(const Onlooker& who, CharacterCaption::CharacterState state, int32_t line);
    void Busted(int index);
    void BlowOut();  // filling.cpp
    void SetImagesOnHold(bool enabled);
    void ReleaseScoreOf(float age, bool isUltraFartMove);  // scoring_in_play.cpp: ReleaseScore of an age
    // look_away.cpp: a special (the ultra fart, the bird) takes over: the watcher looks away,
    // the controls rest, the filling stops, the praise, the warning and the strain go, and the
    // scene dims.
    void StopTheWatcher();
    void QuietTheToiletCharacter();  // toilet_character.cpp: the toilet character of this cycle falls silent
    void FreezeForSpecial(PlayState::Phase special);
    void SetAllPlayerBools(bool value);
    // tutorials.cpp: a tutorial stops a running push unscored (`particles`: its clouds too);
    // its end lets time run, takes the overlay away and stores its key.
    void InterruptPushForTutorial(bool particles);
    void CloseTutorial(const char* key);
};

// The controller of the running level, as the controls find it through Global.currentLevel.
LevelController* RunningLevelController();
