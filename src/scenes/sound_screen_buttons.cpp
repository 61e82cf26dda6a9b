#include "scenes/sound_screen_buttons.h"

#include <string>
#include <utility>

#include "engine/front_end_hints.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/ui.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

constexpr const char* kMutedKey = "Muted";

std::function<void()>& FullScreenToggle() { return engine::FrontEndOffer().toggleFullScreen; }

// The sound button's label follows the stored setting, whoever changed it (the M key, too).
class SoundLabel : public engine::ComponentOf<SoundLabel> {
public:
    void Update() override {
        if (!text) text = gameObject().GetComponent<engine::Text>();
        if (!text) return;
        const char* wanted = Muted() ? "Sound off" : "Sound on";
        if (text->text != wanted) text->text = wanted;
    }
    const char* TypeName() const override { return "SoundLabel"; }

private:
    engine::Text* text = nullptr;
};

} // namespace

bool Muted() { return engine::PlayerPrefs::GetInt(kMutedKey, 0) != 0; }

void ToggleMuted() {
    const bool muted = !Muted();
    engine::PlayerPrefs::SetInt(kMutedKey, muted ? 1 : 0);
    engine::Log::Info(muted ? "Sound off" : "Sound on");
}

void SetFullScreenToggle(std::function<void()> toggle) { FullScreenToggle() = std::move(toggle); }
bool CanToggleFullScreen() { return static_cast<bool>(FullScreenToggle()); }

void AddSoundAndScreenButtons(GameObject* parent, Vector2 soundAt, Vector2 screenAt) {
    engine::Button* sound = PressButton(parent, "SoundBtn", "btn_small", soundAt, {270, 90}, Muted() ? "Sound off" : "Sound on");
    if (engine::GameObject* label = sound->gameObject().Find("Label")) label->AddComponent<SoundLabel>();
    sound->persistentListeners.push_back(ToggleMuted);
    if (!CanToggleFullScreen()) return;
    engine::Button* screen = PressButton(parent, "FullScreenBtn", "btn_small", screenAt, {310, 90}, "Full screen");
    screen->persistentListeners.push_back([] {
        if (auto& toggle = FullScreenToggle()) toggle();
    });
}

} // namespace scenes
