// Detection and busting. For now: an onlooker who sees a fart speaks a remark and the
// detection clears when it ends; every busting operation ends the play. The full reactions
// (faces, captions, the glance, the close-in) come with the onlookers' reactions.
#include "engine/random.h"
#include "level/level_controller.h"

using namespace engine;

namespace {
const std::vector<AudioClip*>* RemarksOf(const LevelController& c) {
    switch (c.rules().level) {
    case 1:
    case 2: return c.customerIndex == 0 ? &c.maleSounds : &c.femaleSounds;
    case 3:
        switch (c.customerIndex) {
        case 0: return &c.leftCustomerSounds;
        case 1: return &c.rightCustomerSounds;
        case 2: return &c.midddleCharacter1Sounds;
        default: return &c.midddleCharacter2Sounds;
        }
    default: return &c.supervisorSounds;
    }
}
} // namespace

LevelController::Routine LevelController::PlayerDetected() {
    const std::vector<AudioClip*>* remarks = RemarksOf(*this);
    if (remarks && !remarks->empty()) {
        randomCustomerAudioIndex = Random::Range(0, static_cast<int>(remarks->size()));
        AudioClip* clip = (*remarks)[static_cast<size_t>(randomCustomerAudioIndex)];
        _audio->PlayOneShot(clip);
        audioLength = clip->length;
    }
    co_await WaitForSeconds(audioLength);
    customerCheck = false;
}

LevelController::Routine LevelController::WaitressDetected() {
    float length = 0;
    if (!waitressSounds.empty()) {
        randomWaitressAudioIndex = Random::Range(0, static_cast<int>(waitressSounds.size()));
        AudioClip* clip = waitressSounds[static_cast<size_t>(randomWaitressAudioIndex)];
        _audio->PlayOneShot(clip);
        length = clip->length;
    }
    co_await WaitForSeconds(length);
    waitressCheck = false;
}

void LevelController::LeftCharacterBusted() { GameOver(); }
void LevelController::RightCharacterBusted() { GameOver(); }
void LevelController::MiddleCharacter1Busted() { GameOver(); }
void LevelController::MiddleCharacter2Busted() { GameOver(); }
void LevelController::WaitressBusted() { GameOver(); }

LevelController::Routine LevelController::StartDecreasingSuspicionSlider() { co_return; }
