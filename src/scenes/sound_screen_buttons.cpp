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

// A setting's button label follows the stored setting, whoever changed it (the M key, too).
class SettingLabel : public engine::ComponentOf<SettingLabel> {
public:
    void Set(bool (*isOn)(), const char* onText, const char* offText) {
        on = isOn;
        onLabel = onText;
        offLabel = offText;
    }
    void Update() override {
        if (!text) text = gameObject().GetComponent<engine::Text>();
        if (!text || !on) return;
        const char* wanted = on() ? onLabel : offLabel;
        if (text->text != wanted) text->text = wanted;
    }
    const char* TypeName() const override { return "SettingLabel"; }

private:
    engine::Text* text = nullptr;
    bool (*on)() = nullptr;
    const char* onLabel = "";
    const char* offLabel = "";
};

// Three of these share a row beside the page corner: their labels are a size smaller than a
// button's usual, so that "Vibration off" keeps to one line.
constexpr float kRowFontSize = 28;

engine::Button* RowButton(GameObject* parent, std::string name, Vector2 at, float width, const char* caption) {
    engine::Button* button = PressButton(parent, std::move(name), "btn_small", at, {width, 90});
    Label(&button->gameObject(), "Label", caption, {}, {width * 0.9f, 54}, kRowFontSize);
    return button;
}

void SettingButton(GameObject* parent, std::string name, Vector2 at, float width, bool (*isOn)(), const char* onText,
                   const char* offText, void (*toggle)()) {
    engine::Button* button = RowButton(parent, std::move(name), at, width, isOn() ? onText : offText);
    if (engine::GameObject* label = button->gameObject().Find("Label"))
        label->AddComponent<SettingLabel>()->Set(isOn, onText, offText);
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
    SettingButton(parent, "SoundBtn", row.soundAt, 180, SoundOn, "Sound on", "Sound off", ToggleMuted);
    SettingButton(parent, "VibrationBtn", row.vibrationAt, 250, bumps::VibrationOn, "Vibration on", "Vibration off",
                  bumps::ToggleVibration);
    if (!CanToggleFullScreen()) return;
    engine::Button* screen = RowButton(parent, "FullScreenBtn", row.screenAt, 210, "Full screen");
    screen->persistentListeners.push_back([] {
        if (auto& toggle = FullScreenToggle()) toggle();
    });
}

} // namespace scenes
