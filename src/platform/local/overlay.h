// The layer the desktop clients put their dialogs, cards, overlays and toasts on: an overlay
// canvas kept across scene loads and drawn above every scene's own canvases, so the renderer
// and the input draw and press them like any other scene object. It also keeps the clients'
// timed answers, on unscaled time so that a paused game still sees them arrive.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace local {

class OverlayHost : public engine::ComponentOf<OverlayHost> {
public:
    static constexpr int kSortingOrder = 1000;

    // The layer of the running engine, made on first use in its persistent scene.
    static OverlayHost& Get();

    // Runs `action` in the update step of the first frame that ends `seconds` or more of
    // unscaled time from now (at the earliest the next frame), unless `owner` has gone by then.
    void After(double seconds, std::weak_ptr<const void> owner, std::function<void()> action);
    // The same for an action that only touches what the overlay itself holds.
    void After(double seconds, std::function<void()> action);
    // The object dialogs hang under.
    engine::GameObject& Layer() { return gameObject(); }

    void Update() override;
    const char* TypeName() const override { return "LocalOverlay"; }

private:
    struct Timer {
        double due;
        uint64_t order;
        bool owned;
        std::weak_ptr<const void> owner;
        std::function<void()> action;
    };
    std::vector<Timer> timers;
    uint64_t nextOrder = 0;
};

// ---- Building blocks of the dialogs ---------------------------------------------------------

// A full-screen modal: a dim backdrop that takes every press, with a window in the middle and
// its title. Returns the modal's root (destroy it to close the dialog).
engine::GameObject* Modal(std::string name, engine::Vector2 windowSize, std::string title);
// A captioned button that runs `onClick`.
engine::Button* DialogButton(engine::GameObject* parent, std::string name, std::string caption,
                             engine::Vector2 position, engine::Vector2 size, std::function<void()> onClick,
                             std::string sprite = "btn_wide");
engine::Text* DialogText(engine::GameObject* parent, std::string name, std::string text, engine::Vector2 position,
                         engine::Vector2 size, float fontSize = 40);

} // namespace local
