// The small pieces every scene is made of, and the wiring of controls to operations.
#include "scenes/scene_pieces.h"

#include <algorithm>

#include "audio/clips.h"
#include "audio/voice_lines.h"
#include "level/button_pressed.h"
#include "level/level_controller.h"
#include "scenes/scenes.h"

namespace scenes {

using namespace engine;

namespace {
// Builds the parts of a scene as child objects carrying engine components, and hands back the
// object or component so the caller can adjust it further. Node adds a child with its position and
// size, and the picture, text, slider, button and particle helpers put their components on what it
// returns. Clips requested through Clip are also noted in one shared book, which BeginSceneClips
// opens before a scene is built and TakeSceneClips empties afterwards. The click listeners wired
// here reach their targets through weak handles, so they may outlive them.
void Place(GameObject* object, Vector2 position, Vector2 size) {
    object->transform().localPosition = Vector3::FromVector2(position);
    object->transform().size = size;
}
} // namespace

// ---- Objects and controls ------------------------------------------------------------------

GameObject* Node(GameObject* parent, std::string name, Vector2 position, Vector2 size) {
    GameObject* object = parent->AddChild(std::move(name));
    Place(object, position, size);
    return object;
}

// Returns its argument so that hiding can be wrapped around the call that creates the object.
GameObject* Hidden(GameObject* object) {
    object->SetActive(false);
    return object;
}

Image* Picture(GameObject* parent, std::string name, std::string sprite, Vector2 position, Vector2 size,
               Color color) {
    // Node runs while the arguments are evaluated, so the size is set before AddPicture adds the
    // image, as AddPicture requires.
    return AddPicture(Node(parent, std::move(name), position, size), std::move(sprite), color);
}

Image* AddPicture(GameObject* object, std::string sprite, Color color) {
    auto* image = object->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    return image;
}

Text* Label(GameObject* parent, std::string name, std::string text, Vector2 position, Vector2 size, float fontSize) {
    auto* label = Node(parent, std::move(name), position, size)->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    return label;
}

TextMesh* RichLabel(GameObject* parent, std::string name, std::string text, Vector2 position, Vector2 size,
                    float fontSize) {
    auto* label = Node(parent, std::move(name), position, size)->AddComponent<TextMesh>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    return label;
}

Slider* SliderBar(GameObject* parent, std::string name, Vector2 position, Vector2 size, float minValue,
                  float maxValue, float value) {
    GameObject* object = Node(parent, std::move(name), position, size);
    AddPicture(object, "slider_fill");
    auto* slider = object->AddComponent<Slider>();
    slider->SetRange(minValue, maxValue);
    slider->SetValue(value);
    return slider;
}

Slider* MeterDisplay(GameObject* onlooker, Vector2 offset) {
    Slider* meter = SliderBar(onlooker, "Slider", offset, kMeterSize, 0, 1, 0);
    // Just the object is deactivated: the returned slider can still be given values, but its
    // object must be activated before the meter shows.
    Hidden(&meter->gameObject());
    return meter;
}

Button* PressButton(GameObject* parent, std::string name, std::string sprite, Vector2 position, Vector2 size,
                    std::string caption) {
    GameObject* object = Node(parent, std::move(name), position, size);
    AddPicture(object, std::move(sprite));
    auto* button = object->AddComponent<Button>();
    // The caption sits at the button's own origin and takes 90% of its width and 60% of its
    // height, so a 200 by 100 button gets a 180 by 60 label. An empty caption adds no "Label"
    // child.
    if (!caption.empty()) Label(object, "Label", std::move(caption), {}, {size.x * 0.9f, size.y * 0.6f}, 40);
    return button;
}

Button* PushHoldButton(GameObject* parent, std::string name, std::string sprite, Vector2 position, Vector2 size) {
    Button* button = PressButton(parent, std::move(name), std::move(sprite), position, size);
    button->gameObject().AddComponent<ButtonPressed>();
    return button;
}

InputField* TextField(GameObject* parent, std::string name, Vector2 position, Vector2 size) {
    GameObject* object = Node(parent, std::move(name), position, size);
    AddPicture(object, "input_field");
    return object->AddComponent<InputField>();
}

ParticleSystem* Particles(GameObject* parent, std::string name, Vector3 position, Vector2 size, float rateOverTime) {
    GameObject* object = Node(parent, std::move(name), {}, size);
    // Node takes a 2D position, so it gets the origin and the full vector is written here, which
    // keeps the caller's z.
    object->transform().localPosition = position;
    auto* particles = object->AddComponent<ParticleSystem>();
    particles->rateOverTime = rateOverTime;
    return particles;
}

// ---- Animators -----------------------------------------------------------------------------

const AnimatorParams kPlayerParams{
    {"HoldFart", "IsFarting", "LookLeft", "LookRight", "GetCaughtFront", "UltimateFartStart"},
    {"GetCaught", "Idle1", "Idle2"}};
// The first braces fill the bools and the second the triggers, by position alone; a name moved
// across would be declared as the other kind.
const AnimatorParams kSeatedOnlookerParams{{"TurnHead", "CaughtButNotSuspicious", "PlayerCaught"},
                                           {"Idle1", "Idle2"}};
const AnimatorParams kSupervisorParams{{"LookBack", "IsSuspicious", "PlayerCaught"}, {"Idle1", "Idle2"}};
const AnimatorParams kToiletCharacterParams{{"DoAnticipation", "DoFart"}, {}};
const AnimatorParams kWaitressParams{
    {"Wait", "CatchesFartingFront", "CatchesFartingLeft", "CatchesFartingRight", "PlayerFarted"},
    {"MoveLeft", "MoveRight"}};
const AnimatorParams kFadeParams{{}, {"Start", "Stop"}};
const AnimatorParams kNoParams{{}, {}};

Animator* Animate(GameObject* object, const AnimatorParams& params) {
    auto* animator = object->AddComponent<Animator>();
    for (auto& name : params.bools) animator->DeclareBool(name);
    for (auto& name : params.triggers) animator->DeclareTrigger(name);
    return animator;
}

// ---- Sound ---------------------------------------------------------------------------------

namespace {
// The clips the scene being built asks for: all a scene plays comes from Clip.
struct ClipBook {
    // Serves as an identity to compare with and is not dereferenced; null means that no build is
    // open.
    const Scene* scene = nullptr;
    std::vector<AudioClip*> clips;
};
// One book serves the whole program, so scenes must be built and their clips taken one after
// another: opening a second build discards the list of the first.
ClipBook& Book() {
    static ClipBook book;
    return book;
}
AudioClip* Noted(AudioClip* clip) {
    auto& clips = Book().clips;
    // A clip used by several sources is listed once, at the place of its first request.
    if (std::find(clips.begin(), clips.end(), clip) == clips.end()) clips.push_back(clip);
    return clip;
}
} // namespace

void BeginSceneClips(const Scene& scene) {
    Book().scene = &scene;
    // Drops whatever an earlier build left behind if its clips were not taken.
    Book().clips.clear();
}

std::vector<AudioClip*> TakeSceneClips(const Scene& scene) {
    std::vector<AudioClip*> clips;
    // A scene other than the one last begun gets an empty list. The swap also leaves the book
    // empty for the matching scene.
    if (Book().scene == &scene) clips.swap(Book().clips);
    // Closes the book even on a mismatch, so a second take for the same scene returns nothing.
    Book().scene = nullptr;
    return clips;
}

// The face, the caption and the routines that wait for a clip all end with the sound itself.
AudioClip* Clip(std::string_view name) { return Noted(AudioClip::Get(name, std::max(0.0f, audio::ClipLength(name)))); }

// The length is passed on as given, without the floor of zero that the other overload applies.
AudioClip* Clip(std::string_view name, float seconds) { return Noted(AudioClip::Get(name, seconds)); }

std::vector<AudioClip*> VoiceLines(std::string_view speaker, int remarks, int verdicts) {
    std::vector<AudioClip*> lines;
    // One running index covers both kinds: with 5 remarks and 2 verdicts, 0 to 4 are remarks and 5
    // and 6 verdicts, so the first verdict is at index `remarks`.
    for (int i = 0; i < remarks + verdicts; ++i) lines.push_back(Clip(audio::VoiceClipName(speaker, i)));
    return lines;
}

AudioSource* SoundSource(GameObject* parent, std::string name, AudioClip* clip, bool loop) {
    auto* source = parent->AddChild(std::move(name))->AddComponent<AudioSource>();
    source->clip = clip;
    source->loop = loop;
    return source;
}

// ---- Wiring --------------------------------------------------------------------------------

void WireShow(Button* button, GameObject* target, bool show) {
    // The value of `show` is fixed at wiring, so repeated clicks do not toggle; a pair of buttons
    // is needed to open and close a page.
    Weak<GameObject> object(target);
    button->persistentListeners.push_back([object, show] {
        if (GameObject* o = object.Get()) o->SetActive(show);
    });
}

void ClickUnder(const std::vector<Button*>& buttons, GameObject* sounds) {
    // All the buttons share this one source, which is made even for an empty list. Each call adds
    // another "Clicks" child, so pass a panel's buttons together.
    Weak<AudioSource> clicker(SoundSource(sounds, "Clicks", Clip("ui_click")));
    for (Button* button : buttons)
        button->persistentListeners.push_back([clicker] {
            if (AudioSource* source = clicker.Get()) source->PlayOneShot(source->clip);
        });
}

} // namespace scenes
