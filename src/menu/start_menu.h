// The main menu: an open book whose page lists the levels (a page of them at a time, the
// Levels button turning to the next when there are more than fit), with start and how-to-play
// buttons, the story and online modes, share and review, and a small ant walking its path
// across the page. Selects and starts a level, signs in for online play and asks for an
// in-app review after a level has been completed.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scriptable.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "services/google_play_games_manager.h"
#include "services/review_flow.h"

// The menu scene's one controller; the scene sets its public fields. Only one lives at a
// time: a second one created while the first is alive stands aside.
class StartMenu : public engine::ComponentOf<StartMenu>, public Inspectable {
public:
    using Routine = engine::Routine;

    static inline engine::Weak<StartMenu> Instance;
    // Set by a level's completion; the menu clears it when it asks for the review.
    static inline bool canReviewApp = false;

    // ---- Scene data ----------------------------------------------------------------------
    engine::Button* startGameButton = nullptr;
    engine::Animator* fadeInOutAnim = nullptr;
    std::vector<engine::Transform*> wayPoints;   // the ant's path, in order
    engine::Transform* antObj = nullptr;
    std::string htpSprite;                       // the how-to-play picture
    engine::Image* windlogImg = nullptr;         // the book page
    std::vector<engine::GameObject*> objsToDisable;  // menu-page content hidden on the how-to-play page
    engine::GameObject* menuBtn = nullptr;       // back from the how-to-play page
    engine::GameObject* htpBtn = nullptr;
    engine::AudioClip* pageTurnAudioClip = nullptr;
    // Level entries, index 0 = level 1, one for each level of the catalogue. Each entry's parent
    // carries the selection frame (an image) and a child "Img", the picture shown for the
    // selected level.
    std::vector<engine::Transform*> levels;
    int32_t levelsPerPage = 0;  // entries the page has room for; 0: all of them
    engine::Image* storyModeBtnBG = nullptr;
    engine::Image* onlineModeBtnBG = nullptr;
    std::vector<engine::Button*> buttons;        // made non-interactive while a sign-in runs

    // ---- State ---------------------------------------------------------------------------
    int32_t waypointNumber = 0;
    bool moveAnt = false;
    engine::Quaternion targetRotation;
    bool rotateObj = false;
    std::string defaultWindlogSprite;
    bool canClick = true;  // false while a page change runs
    engine::AudioSource* menuAudioSource = nullptr;
    int32_t levelToLoad = 1;
    int32_t selectedLevelIndex = 0;
    GooglePlayGamesManager* googlePlayGamesManager = nullptr;  // added at start, on the menu's own object
    std::shared_ptr<ReviewManager> _reviewManager;
    std::optional<PlayReviewInfo> _playReviewInfo;

    // ---- Lifecycle -----------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;  // the ant

    // ---- Operations the scene binds to its buttons ---------------------------------------
    void SelectLevel(int levelIndex);
    void HTPClicked();
    void MenuBtnClicked();
    void SelectOtherLevels();
    void Share();
    void LeaveReview();
    void StoryModeClicked();
    void OnlineModeClicked();
    void PostScoreLevel1();
    void PostScoreLevel2();

    // What simulate and tests see (start_menu_scripting.cpp).
    engine::GameObject* ControlByField(std::string_view field) const override;
    bool CallOperation(std::string_view name, const std::optional<std::string>& arg) override;
    std::vector<std::string> OperationNames() const override;
    void WriteState(JsonWriter& out) const override;

    const char* TypeName() const override { return "StartMenu"; }

private:
    void OnStartGameButtonClick();
    void PlayGame();
    void ChangeDir(engine::Vector3 worldPos);
    void SelectLevelStart(int index);
    void LoginPlayGamesServices();
    void GPGCallBack();
    std::string MyEscapeURL(std::string url) const;
    Routine LoadScene();
    Routine LoadHTP();
    Routine LoadMenu();
    Routine SelectLevelAnim(int index);
    Routine RequestAndLoadPlayReview();

    // The ant's walk and turn, one frame of each (menu_ant.cpp).
    void WalkAnt();
    void TurnAnt();
    void SetButtonsInteractable(bool interactable);
    // The advertising client's initialisation and the sign-in component.
    void StartServices();
    void PlayPageTurn();
    // The selection frame and the "Img" picture of an entry, through the entry's parent.
    engine::Image* FrameOf(int index) const;
    engine::GameObject* PictureOf(int index) const;
    // The page of entries that holds this one: only its entries are shown.
    int PageCount() const;
    void ShowLevelPageOf(int index);
    // A stand-in created while another menu was alive does nothing at all.
    bool standsAside = false;
    // Online mode was pressed before start-up; the sign-in runs at the end of Start.
    bool signInWaiting = false;
};
