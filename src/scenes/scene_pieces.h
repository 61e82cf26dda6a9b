// The small pieces every scene is made of: pictures, texts, sliders, buttons, animators with
// their parameters, sound sources and clips, and the wiring of a control to its operation.
#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/ui.h"

class LevelController;

namespace scenes {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// ---- Layout --------------------------------------------------------------------------------

// Landscape canvas, origin at the centre, y up.
inline constexpr Vector2 kCanvasSize{1920, 1080};
// Half the visible height in world units: the camera shows the whole canvas height.
inline constexpr float kOrthographicSize = 5.05f;
// World units per canvas unit; the world canvas is scaled by this, so the content under it is
// laid out in canvas units while the camera and the close-in speak world units.
inline constexpr float kWorldPerCanvas = 2 * kOrthographicSize / 1080.0f;

// ---- Objects and controls ------------------------------------------------------------------

// An object with only a transform, at a local position with a rectangle size.
GameObject* Node(GameObject* parent, std::string name, Vector2 position = {}, Vector2 size = {});
// Hides the object (it stays findable) and returns it.
GameObject* Hidden(GameObject* object);
engine::Image* Picture(GameObject* parent, std::string name, std::string sprite, Vector2 position,
                       Vector2 size, engine::Color color = {});
// Adds a picture to an object that already exists; its size must already be set.
engine::Image* AddPicture(GameObject* object, std::string sprite, engine::Color color = {});
engine::Text* Label(GameObject* parent, std::string name, std::string text, Vector2 position, Vector2 size,
                    float fontSize = 36);
engine::TextMesh* RichLabel(GameObject* parent, std::string name, std::string text, Vector2 position,
                            Vector2 size, float fontSize = 48);
engine::Slider* SliderBar(GameObject* parent, std::string name, Vector2 position, Vector2 size, float minValue,
                          float maxValue, float value = 0);
// An onlooker's busted meter display: a hidden child "Slider" from 0 to 1 above its head, of
// this size.
constexpr Vector2 kMeterSize{180, 26};
engine::Slider* MeterDisplay(GameObject* onlooker, Vector2 offset);
// A pressable picture, optionally with a caption text child "Label".
engine::Button* PressButton(GameObject* parent, std::string name, std::string sprite, Vector2 position,
                            Vector2 size, std::string caption = {});
// The Push or Hold control: a button whose pointer presses go to the running level.
engine::Button* PushHoldButton(GameObject* parent, std::string name, std::string sprite, Vector2 position,
                               Vector2 size);
engine::InputField* TextField(GameObject* parent, std::string name, Vector2 position, Vector2 size);
engine::ParticleSystem* Particles(GameObject* parent, std::string name, Vector3 position, Vector2 size,
                                  float rateOverTime);

// ---- Animators -----------------------------------------------------------------------------

// The parameters an animator declares: what the game code sets on it.
struct AnimatorParams {
    std::vector<std::string> bools;
    std::vector<std::string> triggers;
};
// The player's picture: poses of pushing, holding, glancing, the ultra fart and being caught.
extern const AnimatorParams kPlayerParams;
// A seated onlooker of levels 1 to 3: head turn, suspicious face, verdict, idle fidgets.
extern const AnimatorParams kSeatedOnlookerParams;
// The level-4 supervisor.
extern const AnimatorParams kSupervisorParams;
// A level-4 toilet character.
extern const AnimatorParams kToiletCharacterParams;
// The waitress of levels 1 and 2.
extern const AnimatorParams kWaitressParams;
// A full-screen fade: "Start" covers the screen, "Stop" uncovers it.
extern const AnimatorParams kFadeParams;
// Animators that are only switched on and off (kitchen, loudspeaker, the level-2 couple).
extern const AnimatorParams kNoParams;

engine::Animator* Animate(GameObject* object, const AnimatorParams& params);

// ---- Sound ---------------------------------------------------------------------------------

// One of the game's synthesised sounds, as long as the synthesiser makes it (a name it does
// not make has no length: a scene error the scene tests catch).
engine::AudioClip* Clip(std::string_view name);
// A clip the synthesiser does not make, of a given length.
engine::AudioClip* Clip(std::string_view name, float seconds);
// A speaker's voice lines "<speaker>_voice_NN": `remarks` remarks followed by `verdicts`
// verdicts, in the order the game indexes them, each as long as its spoken line.
std::vector<engine::AudioClip*> VoiceLines(std::string_view speaker, int remarks, int verdicts);
engine::AudioSource* SoundSource(GameObject* parent, std::string name, engine::AudioClip* clip, bool loop = false);
// A soft click under each of these buttons, played by a "Clicks" source made under `sounds`.
void ClickUnder(const std::vector<engine::Button*>& buttons, GameObject* sounds);

// ---- Wiring --------------------------------------------------------------------------------

// Scene wiring of a button's click to a public operation of the scene's controller (a level's,
// the menu's). The binding holds the controller weakly, so a click after its scene is gone does
// nothing.
template <class Controller>
void WireClick(engine::Button* button, std::type_identity_t<Controller>* controller, void (Controller::*operation)()) {
    engine::Weak<Controller> target(controller);
    button->persistentListeners.push_back([target, operation] {
        if (Controller* c = target.Get()) (c->*operation)();
    });
}
// Scene wiring that shows or hides an object on click (pages of a panel).
void WireShow(engine::Button* button, GameObject* target, bool show);

} // namespace scenes
