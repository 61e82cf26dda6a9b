// User-interface controls: buttons, sliders, images, texts, input fields, canvas groups and
// canvases. They hold state only; the front end draws them and feeds pointer events.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"

namespace engine {

// Where a canvas draws: over everything and unmoved by the camera (the HUD), or in the
// world, zoomed and moved with it (the place and its people).
class Canvas : public ComponentOf<Canvas> {
public:
    enum class RenderMode { Overlay, World };
    RenderMode renderMode = RenderMode::Overlay;
    int sortingOrder = 0;
    const char* TypeName() const override { return "Canvas"; }
};

// A pressable button. Scene wiring goes to `persistentListeners`, which RemoveAllListeners
// leaves alone; listeners added while playing go to the runtime list. A click on a button
// that is not interactable or not shown does nothing.
class Button : public ComponentOf<Button> {
public:
    bool interactable = true;
    std::vector<std::function<void()>> persistentListeners;
    void AddListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners.size()); }
    // Runs the click: scene wiring first, then the listeners added at run time.
    void Click();
    bool HandlesPointer() const override { return true; }
    const char* TypeName() const override { return "Button"; }
private:
    std::vector<std::function<void()>> listeners;
};

// A value between a minimum and a maximum; setting it clamps.
class Slider : public ComponentOf<Slider> {
public:
    float minValue = 0;
    float maxValue = 1;
    float value() const { return value_; }
    void SetValue(float v) { value_ = Clamp(v, minValue, maxValue); }
    void SetRange(float lo, float hi) {
        minValue = lo;
        maxValue = hi;
        SetValue(value_);
    }
    const char* TypeName() const override { return "Slider"; }
private:
    float value_ = 0;
};

// A picture by sprite name, tinted by a colour. Disabling the component hides the picture.
class Image : public ComponentOf<Image> {
public:
    std::string sprite;
    Color color;
    // A picture that takes no pointer events lets a press through to what lies under it, unless
    // it is a backdrop meant to stop presses (a panel's or a tutorial's dim over the play).
    bool blocksPresses = false;
    const char* TypeName() const override { return "Image"; }
};

// Fades a subtree as one.
class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    const char* TypeName() const override { return "CanvasGroup"; }
};

// A line of text. `TextMesh` is the richer kind of text some panels use; same state here.
class Text : public ComponentOf<Text> {
public:
    std::string text;
    Color color{0, 0, 0, 1};
    float fontSize = 36;
    const char* TypeName() const override { return "Text"; }
};

class TextMesh : public Text {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<TextMesh>(*this); }
    const char* TypeName() const override { return "TextMesh"; }
};

// A field the player can type into.
class InputField : public ComponentOf<InputField> {
public:
    std::string text;
    const char* TypeName() const override { return "InputField"; }
};

} // namespace engine
