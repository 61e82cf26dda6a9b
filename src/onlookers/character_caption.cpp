// The speech bubble: choosing the line, placing the bubble by its speaker and the pop-in
// that grows it and, for a remark, clears it again.
#include "onlookers/character_caption.h"

#include "engine/engine.h"

using namespace engine;

namespace {
constexpr float kRemarkShownFor = 2;  // seconds a remark stays after it has grown
} // namespace

void CharacterCaption::Awake() {
    rectTransform = &transform();
    placeHolder = gameObject().GetComponent<TextMesh>();
    bubblePicture = gameObject().GetComponent<Image>();
    Show(placeHolder ? placeHolder->text : std::string());
}

// An empty caption is a hidden one: the bubble's picture shows only with words in it, so a
// cleared remark leaves no white bubble standing over the play.
void CharacterCaption::Show(const std::string& text) {
    if (placeHolder) placeHolder->text = text;
    if (bubblePicture) bubblePicture->enabled = !text.empty();
}

const CharacterCaption::Lines* CharacterCaption::TableFor(CharacterCaptionType type, CharacterState state) const {
    const bool busted = state == CharacterState::Busted;
    switch (type) {
    case CharacterCaptionType::BlackMale: return busted ? &blackMaleBusted : &blackMaleSuspicious;
    case CharacterCaptionType::Female: return busted ? &femaleBusted : &femaleSuspicious;
    case CharacterCaptionType::Waitress: return busted ? &waitressBusted : &waitressSuspicious;
    }
    return nullptr;
}

void CharacterCaption::Play(Vector2 position, CharacterCaptionType characterType, CharacterState state,
                            int32_t soundIndex) {
    currentCaptionState = state;
    Transform& bubble = rectTransform ? *rectTransform : transform();
    bubble.localScale = {0, 0, 0};
    bubble.SetPosition({position.x, position.y, 0});
    bubble.localPosition.z = 0;
    if (state == CharacterState::Detected || state == CharacterState::Busted) {
        const Lines* lines = TableFor(characterType, state);
        // An index outside the table keeps the current line rather than reading past it.
        if (lines && soundIndex >= 0 && soundIndex < static_cast<int32_t>(lines->size()))
            currentText = (*lines)[static_cast<size_t>(soundIndex)];
    }
    // A new line always starts from nothing, even over a bubble still growing or showing.
    StopCoroutine(kPopIn);
    StartCoroutine(kPopIn, PopIn());
}

Routine CharacterCaption::PopIn() {
    Transform& bubble = rectTransform ? *rectTransform : transform();
    Show(currentText);
    float elapsed = 0;
    while (elapsed < animationDuration) {
        elapsed += Time::deltaTime();
        const float t = Clamp(elapsed / animationDuration, 0.0f, 1.0f);
        bubble.localScale = {t, t, 0};
        co_await NextFrame();
    }
    bubble.localScale = {1, 1, 0};
    if (currentCaptionState == CharacterState::Detected) {
        co_await WaitForSeconds(kRemarkShownFor);
        Show("");
    }
}
