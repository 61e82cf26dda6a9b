// The two scene widgets that do something: the horizontal follower and the flickering light.
#include "menu/scene_widgets.h"

using namespace engine;

namespace {
// Any fixed value: a flicker need only look random, and the same every run.
constexpr uint64_t kFlickerSeed = 0x666c69636b6572;
} // namespace

void FolowParent::LateUpdate() {
    if (!player) return;
    Transform& self = transform();
    self.SetPosition({player->transform().position().x, self.position().y, 0});
}

void Flickering_Light::Start() {
    for (float& sample : smoothing) sample = 0;
    const Random::State play = Random::GetState();
    Random::Seed(kFlickerSeed);
    stream = Random::GetState();
    Random::SetState(play);
}

float Flickering_Light::NextSample() {
    const Random::State play = Random::GetState();
    Random::SetState(stream);
    const float sample = Random::Range(0.0f, 1.0f);
    stream = Random::GetState();
    Random::SetState(play);
    return sample;
}

void Flickering_Light::Update() {
    const size_t n = smoothing.size();
    if (n == 0 || !flickerLight) return;
    // Slide the window one place and sum what stays in it.
    float sum = 0;
    for (size_t i = 1; i < n; ++i) {
        smoothing[i - 1] = smoothing[i];
        sum += smoothing[i - 1];
    }
    smoothing[n - 1] = NextSample();
    flickerLight->intensity = 3 * (sum + smoothing[n - 1]) / static_cast<float>(n);
}
