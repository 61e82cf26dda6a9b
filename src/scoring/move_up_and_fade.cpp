// The floating points text: 100 units a second toward a spot 50 units up and right of where
// it appeared, and an alpha that falls to 0 in 0.8 s of scaled time.
#include "scoring/move_up_and_fade.h"

#include "engine/engine.h"

using namespace engine;

namespace {
constexpr Vector3 kDrift{30, 40, 0};
constexpr float kSpeed = 100;
constexpr float kFadeTime = 0.8f;
} // namespace

void MoveUpAndFade::Start() {
    text = gameObject().GetComponent<Text>();
    targetPos = transform().localPosition + kDrift;
    StartCoroutine("FadeTextToFullAlpha", FadeTextToFullAlpha());
}

void MoveUpAndFade::Update() {
    transform().localPosition = Vector3::MoveTowards(transform().localPosition, targetPos, kSpeed * Time::deltaTime());
}

Routine MoveUpAndFade::FadeTextToFullAlpha() {
    for (;;) {
        if (text && text->color.a > 0) {
            text->color.a -= Time::deltaTime() / kFadeTime;
            co_await NextFrame();
        } else {
            Destroy(&gameObject());
            co_return;
        }
    }
}
