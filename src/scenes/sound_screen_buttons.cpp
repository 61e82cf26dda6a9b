#include "scenes/sound_screen_buttons.h"

#include <string>
#include <utility>

#include "engine/front_end_hints.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/ui.h"
#include "services/game_bumps.h"
#include "scenes/scene_pieces.h"

namespace scenes {
namespace {

constexpr const char* kMutedKey = "Muted";

std::function<void()>& FullScreenToggle() { return engine::FrontEndOffer().toggleFullScreen; }

bool SoundOn() { return !Muted(); }

// A setting's button shows the stored setting, whoever changed it (the M key, too): its
// picture is the setting's "on" or "off" one.
class SettingLook : public engine::ComponentOf<SettingLook> {
public:
    void Set(bool (*isOn)(), std::string onSprite, std::string offSprite) {
        on = isOn;
        onPicture = std::move(onSprite);
        offPicture = std::move(offSprite);
    }
    void Update() override {
        if (!image) image = gameObject().GetComponent<engine::Image>();
        if (!image || !on) return;
        const std::string& wanted = on() ? onPicture : offPicture;
        if (image->sprite != wanted) image->sprite = wanted;
    }
    const char* TypeName() const override { return "SettingLook"; }

private:
    engine::Image* image = nullptr;
    bool (*on)() = nullptr;
    std::string onPicture, offPicture;
};

// Round picture buttons, 132 canvas pixels across: 44 CSS pixels on a phone 360 high, and a row
// of them with the page corner's button fits where worded ones at a readable size did not.
constexpr Vector2 kRowButton{132, 132};

void SettingButton(GameObject* parent, std::string name, Vector2 at, bool (*isOn)(), const std::string& sprite,
                   void (*toggle)()) {
    engine::Button* button = PressButton(parent, std::move(name), sprite + (isOn() ? "_on" : "_off"), at, kRowButton);
    button->gameObject().AddComponent<SettingLook>()->Set(isOn, sprite + "_on", sprite + "_off");
    button->persistentListeners.push_back(toggle);
}

} // namespace

bool Muted() { return engine::PlayerPrefs::GetInt(kMutedKey, 0) != 0; }

void ToggleMuted() {
    const bool muted = !Muted();
    engine::PlayerPrefs::SetInt(kMutedKey, muted ? 1 : 0);
    engine::Log::Info(muted ? "Sound off" : "Sound on");
}

void SetFullScreenToggle(std::function<void()> toggle) { FullScreenToggle() = std::move(toggle); }
bool CanToggleFullScreen() { return static_cast<bool>(FullScreenToggle()); }

void AddSoundAndScreenButtons(GameObject* parent, const SettingsRow& row) {
    SettingButton(parent, "SoundBtn", row.soundAt, SoundOn, "btn_sound", ToggleMuted);
    SettingButton(parent, "VibrationBtn", row.vibrationAt, bumps::VibrationOn, "btn_vibration", bumps::ToggleVibration);
    if (!CanToggleFullScreen()) return;
    engine::Button* screen = PressButton(parent, "FullScreenBtn", "btn_full_screen", row.screenAt, kRowButton);
    screen->persistentListeners.push_back([] {
        if (auto& toggle = FullScreenToggle()) toggle();
    });
}

} // namespace scenes
