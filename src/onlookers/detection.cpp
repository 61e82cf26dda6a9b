// Detection and busting. An onlooker who sees the player farting makes a remark (a voice
// line, a suspicious face, in levels 1-2 a caption) and the player glances at him; when his
// meter is full he delivers a verdict, the view closes in on the scene and the play ends.
// Who each onlooker is (animator, lines, meter, how lines are drawn) is one table below.
#include "engine/camera.h"
#include "engine/random.h"
#include "level/level_controller.h"
#include "onlookers/character_caption.h"

using namespace engine;
using LC = LevelController;
using CaptionType = CharacterCaption::CharacterCaptionType;
using CaptionState = CharacterCaption::CharacterState;

namespace {

constexpr int kFirstVerdict = 6;          // levels 1-2: verdict clips follow the six remarks
constexpr float kGlanceSeconds = 1.5f;
constexpr float kCoupleTurnedFor = 1;     // level 2: the couple's girl looks a second longer
constexpr float kCloseInSeconds = 0.1f;
constexpr float kWideView = 5.05f;        // the camera's orthographic size during play
constexpr float kCloseView = 3;
constexpr float kSpeakerDelay = 1.2f;     // level 3: the loudspeaker starts this far into a verdict
constexpr float kCaptionBelow = 1;        // a caption hangs this many world units below its anchor

// How an onlooker picks a line (a voice clip index).
struct Draw {
    enum Kind { Fixed, Any, Fresh, Pool } kind;
    int from = 0, to = 0;                 // Fixed: `from`; Any and Fresh: a random integer in [from, to)
    int32_t (LC::*pool)() = nullptr;      // Pool: the non-repeating pool of levels 1-2
};
constexpr Draw Always(int line) { return {Draw::Fixed, line, line + 1, nullptr}; }
constexpr Draw AnyOf(int from, int to) { return {Draw::Any, from, to, nullptr}; }
// A remark other than the one said last.
constexpr Draw FreshOf(int from, int to) { return {Draw::Fresh, from, to, nullptr}; }
constexpr Draw FromPool(int32_t (LC::*pool)()) { return {Draw::Pool, 0, 0, pool}; }

int32_t DrawLine(LevelController& c, const Draw& d) {
    switch (d.kind) {
    case Draw::Fixed: return d.from;
    case Draw::Any: return Random::Range(d.from, d.to);
    case Draw::Fresh: {
        int32_t line = Random::Range(d.from, d.to);
        while (line == c.randomCustomerAudioIndex) line = Random::Range(d.from, d.to);
        return line;
    }
    case Draw::Pool: return (c.*d.pool)();
    }
    return d.from;
}

constexpr const char* kFace = "CaughtButNotSuspicious";
constexpr const char* kSupervisorFace = "IsSuspicious";

} // namespace

// One onlooker of one cast (levels 1-2, 3 or 4), by the customerIndex that names him.
struct OnlookerRow {
    WatchKind cast;
    int index;
    Animator* LC::*animator;
    std::vector<AudioClip*> LC::*clips;
    Slider* LC::*meter;
    const char* face;       // the suspicious face of a remark
    Draw remark, verdict;
    bool glanceRight;       // the player glances right at him when he remarks
    bool announced;         // level 3: the loudspeaker runs during his verdict
    bool captioned;         // levels 1-2: his lines show in the speech bubble...
    CaptionType captionType;
    int anchor;             // ...hanging by this entry of `characters`
};

namespace {

// clang-format off
const OnlookerRow kOnlookers[] = {
    // cast, index, animator, clips, meter, face, remark, verdict, glanceRight, announced, captioned, caption, anchor
    // Levels 1-2: the man on the left, the woman on the right.
    {WatchKind::Seated, 0, &LC::manAnimController, &LC::maleSounds, &LC::leftPersonSlider, kFace,
     FromPool(&LC::GetSuspiciousMaleRandomIndex), FromPool(&LC::GetBustedMaleRandomIndex),
     false, false, true, CaptionType::BlackMale, 1},
    {WatchKind::Seated, 1, &LC::womanAnimController, &LC::femaleSounds, &LC::rightPersonSlider, kFace,
     FromPool(&LC::GetSuspiciousFemaleRandomIndex), FromPool(&LC::GetBustedFemaleRandomIndex),
     true, false, true, CaptionType::Female, 3},
    // Level 3: the left customer has one remark and one verdict; the middle two are announced.
    {WatchKind::Zoo, 0, &LC::leftCustomerAnimController, &LC::leftCustomerSounds, &LC::leftCharacterSlider, kFace,
     Always(0), Always(1), false, false, false, {}, 0},
    {WatchKind::Zoo, 1, &LC::rightCustomerAnimController, &LC::rightCustomerSounds, &LC::rightCharacterSlider, kFace,
     FreshOf(0, 6), AnyOf(6, 12), true, false, false, {}, 0},
    {WatchKind::Zoo, 2, &LC::middleCharacterAnimController1, &LC::midddleCharacter1Sounds, &LC::middleCharacterSlider1,
     kFace, FreshOf(0, 6), AnyOf(6, 10), false, true, false, {}, 0},
    {WatchKind::Zoo, 3, &LC::middleCharacterAnimController2, &LC::midddleCharacter2Sounds, &LC::middleCharacterSlider2,
     kFace, FreshOf(0, 6), AnyOf(6, 9), true, true, false, {}, 0},
    // Level 4: the supervisor.
    {WatchKind::Supervisor, 0, &LC::supervisorAnimController, &LC::supervisorSounds, &LC::supervisorCharacterSlider,
     kSupervisorFace, FreshOf(0, 9), AnyOf(9, 18), false, false, false, {}, 0},
};
// clang-format on

const OnlookerRow* Find(WatchKind cast, int index) {
    for (const OnlookerRow& row : kOnlookers)
        if (row.cast == cast && row.index == index) return &row;
    return nullptr;
}

void Caption(LevelController& c, const OnlookerRow& who, CaptionState state, int32_t line) {
    if (!who.captioned || !c.characterCaption) return;
    const Vector3 at = c.characters[static_cast<size_t>(who.anchor)]->position();
    c.characterCaption->Play({at.x, at.y - kCaptionBelow}, who.captionType, state, line);
}

} // namespace

const OnlookerRow* LevelController::OnlookerAt(int index) const {
    const WatchKind cast = rules().watch;
    switch (cast) {
    case WatchKind::Seated: return Find(cast, index != 0 ? 1 : 0);  // anything but the man is the woman
    case WatchKind::Zoo: return Find(cast, index >= 0 && index <= 2 ? index : 3);
    case WatchKind::Supervisor: return Find(cast, 0);
    }
    return nullptr;
}

const OnlookerRow* LevelController::BustingOnlooker(int index) const { return Find(rules().watch, index); }

LevelController::Routine LevelController::PlayerDetected() {
    const OnlookerRow& who = *OnlookerAt(customerIndex);
    const int32_t line = DrawLine(*this, who.remark);
    randomCustomerAudioIndex = line;
    (this->*who.animator)->SetBool(who.face, true);
    AudioClip* clip = (this->*who.clips)[static_cast<size_t>(line)];
    _audio->Stop();
    _audio->PlayOneShot(clip);
    const float length = clip->length;
    StartCoroutine(ChangePlayerState(who.glanceRight));
    Caption(*this, who, CaptionState::Detected, line);
    StartCoroutine(DoSuspicionFalseAfterDelay(length));
    co_await WaitForSeconds(length);
    customerCheck = false;
}

// The face goes to whoever the watch cycle names when the remark ends, which may be
// another onlooker by then.
LevelController::Routine LevelController::DoSuspicionFalseAfterDelay(float delay) {
    co_await WaitForSeconds(delay);
    const OnlookerRow& who = *OnlookerAt(customerIndex);
    (this->*who.animator)->SetBool(who.face, false);
}

LevelController::Routine LevelController::ChangePlayerState(bool rightCustomer) {
    playerAnimController->enabled = true;
    // Level 2: the girl of the couple behind turns with him when the woman speaks.
    const bool couple = rightCustomer && rules().remembersCoupleGirl;
    if (rightCustomer) {
        playerAnimController->SetBool("LookRight", true);
        if (couple) {
            girlWithMan->GetComponent<Animator>()->enabled = false;
            girlWithMan->GetComponent<Image>()->sprite = coupleGirlRotateSprite;
        }
    } else {
        playerAnimController->SetBool("LookLeft", true);
    }
    co_await WaitForSeconds(kGlanceSeconds);
    playerAnimController->SetBool("LookLeft", false);
    playerAnimController->SetBool("LookRight", false);
    if (couple && !gameOver) {
        co_await WaitForSeconds(kCoupleTurnedFor);
        girlWithMan->GetComponent<Image>()->sprite = coupleGirlDefaultSprite;
        girlWithMan->GetComponent<Animator>()->enabled = true;
    }
}

void LevelController::LeftCharacterBusted() { Busted(0); }
void LevelController::RightCharacterBusted() { Busted(1); }
void LevelController::MiddleCharacter1Busted() { Busted(2); }
void LevelController::MiddleCharacter2Busted() { Busted(3); }

// The verdict, in the order every onlooker delivers it. The frame update has already set
// gameOver, so this runs once per play.
void LevelController::Busted(int index) {
    const OnlookerRow* found = BustingOnlooker(index);
    if (!found) return;  // no such onlooker in this level
    const OnlookerRow& who = *found;
    Animator* onlooker = this->*who.animator;
    onlooker->SetBool(who.face, false);
    customerbustedRandomAnimNo = DrawLine(*this, who.verdict);
    onlooker->SetBool("PlayerCaught", true);
    (this->*who.meter)->SetValue(1);
    AudioClip* clip = (this->*who.clips)[static_cast<size_t>(customerbustedRandomAnimNo)];
    _audio->Stop();
    _audio->PlayOneShot(clip);
    audioLength = clip->length;
    if (who.announced) StartCoroutine(EnableSpeakerAfterSeconds(audioLength));
    StartCoroutine("DisableCustomerAndWaitressAudioAfterDelay", DisableCustomerAndWaitressAudioAfterDelay());
    StartCoroutine(ChangePlayerState(false));  // whoever caught him, he glances left
    StartCoroutine(GoToPosition(index));
    fartAudioSource->Stop();
    GameOver();
    Caption(*this, who, CaptionState::Busted, customerbustedRandomAnimNo - kFirstVerdict);
}

// Once the verdict has been spoken the onlookers freeze in their last pose.
LevelController::Routine LevelController::DisableCustomerAndWaitressAudioAfterDelay() {
    const float wait = audioLength;
    co_await WaitForSeconds(wait);
    for (const OnlookerRow& row : kOnlookers)
        if (row.cast == rules().watch) (this->*row.animator)->enabled = false;
    if (rules().hasWaitress) waitressAnimController->enabled = false;
}

LevelController::Routine LevelController::EnableSpeakerAfterSeconds(float verdictLength) {
    co_await WaitForSeconds(kSpeakerDelay);
    loudSpeakerAnim->enabled = true;
    // A verdict shorter than the delay switches the speaker off again on the next frame.
    co_await WaitForSeconds(verdictLength - kSpeakerDelay);
    loudSpeakerAnim->enabled = false;
}

// The camera zooms in while the level's content moves by the offset, both over 0.1 s of
// scaled time, updated after everything else in each frame.
LevelController::Routine LevelController::GoToPosition(int bustedIndex) {
    const double start = Time::timeAsDouble();
    Vector2 offset;
    if (bustedIndex == kBustedByWaitress)
        offset = rules().closeInWaitress;
    else if (bustedIndex >= 0 && bustedIndex < 4)
        offset = rules().closeIn[bustedIndex];
    for (;;) {
        co_await WaitForEndOfFrame();
        const float r = static_cast<float>((Time::timeAsDouble() - start) / kCloseInSeconds);
        const float t = Clamp01(r);
        if (Camera* camera = Camera::main()) camera->orthographicSize = kWideView + (kCloseView - kWideView) * t;
        transform().SetPosition({t * offset.x, t * offset.y, 0});
        if (r >= 1) break;
    }
}
