// The main menu's start-up, the level selection, starting a level, the how-to-play page, the
// story and online modes, sharing, reviews and the two fixed leaderboard reports. The ant's
// walk is in menu_ant.cpp, what simulate sees in start_menu_scripting.cpp.
#include "menu/start_menu.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "menu/url_escape.h"
#include "services/build_settings.h"
#include "services/firebase_manager.h"
#include "services/game_services_client.h"
#include "services/platform_services.h"
#include "services/url_opener.h"

using namespace engine;

namespace {
// Runs the menu as short handlers plus coroutines that share one fade animator and the flag
// canClick. A page change triggers "Start", waits out the fade, swaps what the page shows, then
// triggers "Stop" and sets canClick again. The selected index ties the parts together: start-up
// restores it from the preferences, the level list moves it, and starting a level turns it into a
// scene number. Sign-in needs the component that Start adds, so an earlier request is held in a
// flag until then.
constexpr float kPageFadeSeconds = 1.0f;
} // namespace

// ---- Start-up ------------------------------------------------------------------------------

void StartMenu::Awake() {
    // A destroyed menu no longer counts as live, so the menu of a reloaded scene takes the place
    // over.
    if (StartMenu* live = Instance.Get(); live && live != this) {
        // The engine cannot take a single component off its object, so the stand-in switches
        // itself off and never starts.
        standsAside = true;
        enabled = false;
        return;
    }
    Instance = this;
}

void StartMenu::Start() {
    if (standsAside) return;
    // The button keeps this listener, so it holds a weak reference and does nothing once the menu
    // is gone.
    Weak<StartMenu> self(this);
    startGameButton->AddListener([self] {
        if (StartMenu* menu = self.Get()) menu->OnStartGameButtonClick();
    });

    moveAnt = true;
    waypointNumber = 0;
    // Must be read before the first page change: LoadHTP overwrites the sprite and LoadMenu
    // restores it from here.
    defaultWindlogSprite = windlogImg->sprite;
    menuAudioSource = gameObject().GetComponent<AudioSource>();
    // Sets rotateObj while moveAnt is already true, so the ant walks and turns together on the
    // first leg; at later waypoints it finishes turning before it walks.
    if (!wayPoints.empty()) ChangeDir(wayPoints[0]->position());

    StartServices();

    // The game only ever stores a level's number; anything else still selects one of the entries.
    // Clamped before the step down to an index, which would overflow at the lowest integer.
    const int stored = PlayerPrefs::GetInt("LastPlayedLevel", 1);
    // At least 1 even with no levels, since std::clamp needs its lower bound not above the upper.
    // With 4 levels a stored 9 becomes 4, index 3, and a stored 0 becomes 1, index 0.
    const int count = std::max(static_cast<int>(levels.size()), 1);
    selectedLevelIndex = std::clamp(stored, 1, count) - 1;
    Log::Info("Start Menu: selected level index " + std::to_string(selectedLevelIndex));
    ShowLevelPageOf(selectedLevelIndex);
    SelectLevelStart(selectedLevelIndex);

    // The flag is static and outlives this menu, so it is cleared before the request starts;
    // otherwise the next menu would ask again.
    if (canReviewApp) {
        canReviewApp = false;
        StartCoroutine(RequestAndLoadPlayReview());
    }
    // Has to come after StartServices: without the sign-in component the call would only set the
    // flag again.
    if (signInWaiting) {
        signInWaiting = false;
        LoginPlayGamesServices();
    }
}

// ---- Level selection -----------------------------------------------------------------------

Image* StartMenu::FrameOf(int index) const {
    // The index must be in range, as nothing checks it here. Null means the entry has no parent or
    // the parent has no image, and callers test for that.
    Transform* entry = levels[static_cast<size_t>(index)]->parent();
    return entry ? entry->gameObject().GetComponent<Image>() : nullptr;
}

GameObject* StartMenu::PictureOf(int index) const {
    Transform* entry = levels[static_cast<size_t>(index)]->parent();
    Transform* picture = entry ? entry->Find("Img") : nullptr;
    return picture ? &picture->gameObject() : nullptr;
}

// Sets frame and picture at once, with no fade or sound. Everything is switched off before the
// range check, so an index out of range leaves no level selected.
void StartMenu::SelectLevelStart(int index) {
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        if (Image* frame = FrameOf(i)) frame->enabled = false;
        if (GameObject* picture = PictureOf(i)) picture->SetActive(false);
    }
    if (index < 0 || index >= static_cast<int>(levels.size())) return;
    if (GameObject* picture = PictureOf(index)) picture->SetActive(true);
    if (Image* frame = FrameOf(index)) frame->enabled = true;
}

// The index and frame change immediately, while the picture waits for the fade in SelectLevelAnim.
// Choosing the current level again does nothing, which spares a pointless fade.
void StartMenu::SelectLevel(int levelIndex) {
    if (levelIndex == selectedLevelIndex) return;
    if (levelIndex < 0 || levelIndex >= static_cast<int>(levels.size())) return;
    selectedLevelIndex = levelIndex;
    Log::Info("Start Menu: selected level index " + std::to_string(selectedLevelIndex));
    for (int i = 0; i < static_cast<int>(levels.size()); ++i)
        if (Image* frame = FrameOf(i)) frame->enabled = false;
    if (Image* frame = FrameOf(levelIndex)) frame->enabled = true;
    PlayPageTurn();
    StartCoroutine(SelectLevelAnim(levelIndex));
}

// Works from its own copy of the index, so the picture belongs to the selection that started this
// fade.
StartMenu::Routine StartMenu::SelectLevelAnim(int index) {
    fadeInOutAnim->SetTrigger("Start");
    canClick = false;
    co_await WaitForSeconds(kPageFadeSeconds);
    for (int i = 0; i < static_cast<int>(levels.size()); ++i)
        if (GameObject* picture = PictureOf(i)) picture->SetActive(false);
    if (GameObject* picture = PictureOf(index)) picture->SetActive(true);
    fadeInOutAnim->SetTrigger("Stop");
    canClick = true;
}

// Rounds up: 7 levels at 3 a page give (7 + 2) / 3 = 3 pages. Testing levelsPerPage first makes 0
// mean a single page and keeps it out of the division.
int StartMenu::PageCount() const {
    const int count = static_cast<int>(levels.size());
    return levelsPerPage > 0 && count > levelsPerPage ? (count + levelsPerPage - 1) / levelsPerPage : 1;
}

// Integer division gives the page: at 3 a page, index 4 is on page 1, which shows entries 3 to 5.
// The early return also guards that division against a zero levelsPerPage.
void StartMenu::ShowLevelPageOf(int index) {
    if (PageCount() == 1) return;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i)
        if (Transform* entry = levels[static_cast<size_t>(i)]->parent())
            entry->gameObject().SetActive(i / levelsPerPage == index / levelsPerPage);
}

void StartMenu::SelectOtherLevels() {
    if (FirebaseManager* analytics = FirebaseManager::Instance.Get()) analytics->LogLevelsMainMenuClickedEvent();
    // More levels than the page holds: the next page of them, its first level selected.
    if (PageCount() == 1 || !canClick) return;
    // With 7 levels at 3 a page, index 4 gives (1 + 1) % 3 * 3 = 6, and index 6 wraps to 0. The
    // result is in range and on another page, so SelectLevel accepts it.
    const int next = (selectedLevelIndex / levelsPerPage + 1) % PageCount() * levelsPerPage;
    ShowLevelPageOf(next);
    SelectLevel(next);
}

// ---- Starting a level ----------------------------------------------------------------------

void StartMenu::OnStartGameButtonClick() { PlayGame(); }

void StartMenu::PlayGame() {
    if (!canClick) return;
    StartCoroutine(LoadScene());
}

StartMenu::Routine StartMenu::LoadScene() {
    fadeInOutAnim->SetTrigger("Start");
    co_await WaitForSeconds(kPageFadeSeconds);
    // Level scenes are numbered from 1, so index 0 loads scene 1.
    levelToLoad = selectedLevelIndex + 1;
    SceneManager::LoadScene(levelToLoad);
}

// ---- The how-to-play page ------------------------------------------------------------------

void StartMenu::PlayPageTurn() {
    if (menuAudioSource && pageTurnAudioClip) menuAudioSource->PlayOneShot(pageTurnAudioClip);
}

// Clears canClick before starting the coroutine, so a second press during the fade is ignored;
// LoadHTP sets it again at its end.
void StartMenu::HTPClicked() {
    if (!canClick) return;
    canClick = false;
    PlayPageTurn();
    if (FirebaseManager* analytics = FirebaseManager::Instance.Get()) analytics->LogHowToPlayMainMenuClickedEvent();
    StartCoroutine(LoadHTP());
}

// LoadMenu reverses each of these changes, so whatever is added to one needs its opposite in the
// other.
StartMenu::Routine StartMenu::LoadHTP() {
    fadeInOutAnim->SetTrigger("Start");
    co_await WaitForSeconds(kPageFadeSeconds);
    htpBtn->SetActive(false);
    menuBtn->SetActive(true);
    windlogImg->sprite = htpSprite;
    for (GameObject* object : objsToDisable) object->SetActive(false);
    fadeInOutAnim->SetTrigger("Stop");
    canClick = true;
}

void StartMenu::MenuBtnClicked() {
    if (!canClick) return;
    canClick = false;
    PlayPageTurn();
    StartCoroutine(LoadMenu());
}

StartMenu::Routine StartMenu::LoadMenu() {
    Log::Info("Start Menu: load Menu");
    fadeInOutAnim->SetTrigger("Start");
    co_await WaitForSeconds(kPageFadeSeconds);
    htpBtn->SetActive(true);
    menuBtn->SetActive(false);
    windlogImg->sprite = defaultWindlogSprite;
    // Activates every listed object, even one that was inactive before the how-to-play page
    // opened.
    for (GameObject* object : objsToDisable) object->SetActive(true);
    fadeInOutAnim->SetTrigger("Stop");
    canClick = true;
}

// ---- Modes and sign-in ---------------------------------------------------------------------

void StartMenu::SetButtonsInteractable(bool interactable) {
    for (Button* button : buttons) button->interactable = interactable;
}

void StartMenu::StoryModeClicked() {
    storyModeBtnBG->enabled = true;
    onlineModeBtnBG->enabled = false;
}

// The buttons are disabled before the login call because that call may enable them again at once,
// when the player is already signed in. If the sign-in has to wait for Start, they stay disabled
// until then.
void StartMenu::OnlineModeClicked() {
    storyModeBtnBG->enabled = false;
    onlineModeBtnBG->enabled = true;
    SetButtonsInteractable(false);
    LoginPlayGamesServices();
}

// Gets no result, so the buttons come back without regard to how the sign-in ended.
void StartMenu::GPGCallBack() { SetButtonsInteractable(true); }

void StartMenu::StartServices() {
    // The AdsManager initialises the client for its adverts; the menu's own call only makes
    // sure the client is starting, whatever scene the AdsManager came from.
    PlatformServices::Advertising().Initialize([] {});
    googlePlayGamesManager = gameObject().AddComponent<GooglePlayGamesManager>();
}

void StartMenu::LoginPlayGamesServices() {
    // Checked before the component because the flag is static: it can already be true when this
    // menu has no component yet.
    if (GooglePlayGamesManager::isConnectedToGooglePlayServices) {
        SetButtonsInteractable(true);
        GameServicesSignIn::Current().ShowLeaderboardUI();
        return;
    }
    if (!googlePlayGamesManager) {
        // Before the menu has started there is no sign-in component yet: the sign-in waits for
        // start-up, which adds it and activates the client.
        signInWaiting = true;
        return;
    }
    // The answer may arrive after the player has left the menu; the weak reference then turns it
    // into nothing.
    Weak<StartMenu> self(this);
    googlePlayGamesManager->Authenticate([self] {
        if (StartMenu* menu = self.Get()) menu->GPGCallBack();
    });
}

// ---- Share, review and the fixed reports ---------------------------------------------------

void StartMenu::Share() {
    if (FirebaseManager* analytics = FirebaseManager::Instance.Get()) analytics->LogShareButtonClickedEvent();
    PlatformServices::Sharing().ShareText(build_settings::StoreListingAddress());
}

void StartMenu::LeaveReview() { UrlOpener::Current().OpenURL(build_settings::StoreMarketAddress()); }

std::string StartMenu::MyEscapeURL(std::string url) const { return EscapeURLWithSpacesAsPercent20(url); }

// Two asynchronous steps, each polled once a frame. The local shared pointers keep the operations
// alive across the waits.
StartMenu::Routine StartMenu::RequestAndLoadPlayReview() {
    _reviewManager = ReviewFlow::Current().CreateReviewManager();
    std::shared_ptr<const ReviewOperation> request = _reviewManager->RequestReviewFlow();
    while (!request->isDone) co_await NextFrame();
    // A failed request ends quietly with no info stored. Start has already cleared canReviewApp,
    // so nothing retries until it is set again.
    if (request->error != ReviewErrorCode::NoError) co_return;

    _playReviewInfo = request->result;
    std::shared_ptr<const ReviewOperation> launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    while (!launch->isDone) co_await NextFrame();
    // Dropped once the launch is done, whatever its outcome; a later review requests its own.
    _playReviewInfo.reset();
}

// Reports the constant 10, not a played score. The callback captures nothing, so it can run after
// the menu is gone.
void StartMenu::PostScoreLevel1() {
    PlatformServices::GameServices().ReportScore(10, GPGSIds::leaderboard_eating_out, [](bool success) {
        Log::Info(success ? "Psot Score level 1 success" : "Psot Score level 1 failed");
    });
}

void StartMenu::PostScoreLevel2() {
    PlatformServices::GameServices().ReportScore(20, GPGSIds::leaderboard_the_pools, [](bool success) {
        Log::Info(success ? "Psot Score level 2 success" : "Psot Score level 2 failed");
    });
}
