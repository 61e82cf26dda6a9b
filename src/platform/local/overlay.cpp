// The desktop clients' overlay layer and the pieces their dialogs are made of.
#include "platform/local/overlay.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "scenes/scene_kit.h"

namespace local {
namespace {

using engine::GameObject;
using engine::Vector2;

constexpr engine::Color kDim{0, 0, 0, 0.65f};

// Weak, so it never keeps the host alive: once the host's object is destroyed, the next Get finds
// null and builds a new layer in the engine that is current then.
engine::Weak<OverlayHost> live;

} // namespace

OverlayHost& OverlayHost::Get() {
    if (OverlayHost* host = live.Get()) return *host;
    engine::Engine& engine = engine::Engine::Current();
    GameObject* root = engine.PersistentScene().CreateObject("LocalServices");
    root->transform().size = scenes::kCanvasSize;
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::Overlay;
    canvas->sortingOrder = kSortingOrder;
    OverlayHost* host = root->AddComponent<OverlayHost>();
    live = host;
    return *host;
}

// The owner is held weakly: setting a timer does not prolong its life, and an action that captures
// a raw pointer is skipped once the owner has expired.
void OverlayHost::After(double seconds, std::weak_ptr<const void> owner, std::function<void()> action) {
    const double now = engine::Engine::Current().sessionTime;
    // A negative delay counts as zero. The running number records the order of the calls, which
    // Update uses to break ties.
    timers.push_back({now + std::max(seconds, 0.0), nextOrder++, true, std::move(owner), std::move(action)});
}

void OverlayHost::After(double seconds, std::function<void()> action) {
    const double now = engine::Engine::Current().sessionTime;
    // An empty weak_ptr already reports itself expired, so the false flag is what lets Update run
    // this action without an owner.
    timers.push_back({now + std::max(seconds, 0.0), nextOrder++, false, {}, std::move(action)});
}

void OverlayHost::Update() {
    if (timers.empty()) return;
    const double now = engine::Engine::Current().sessionTime;
    // Due ones are taken out first: an action may set another timer.
    std::vector<Timer> due;
    // Waiting timers move to the front and due ones to the tail. The small margin absorbs
    // rounding: a timer due at 12.5 runs when the clock reads 12.4999999995, instead of waiting a
    // frame more.
    auto split = std::stable_partition(timers.begin(), timers.end(), [now](const Timer& t) { return t.due > now + 1e-9; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(timers.end()));
    timers.erase(split, timers.end());
    // Timers are kept in the order they were set, not the order they fall due. If three set for
    // 3.0, 2.0 and 2.0 are all due in one frame, the second runs first, then the third, then the
    // first.
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // The owner is checked just before its own action, so an action that releases another timer's
    // owner also silences that timer within this pass. A timer set by an action waits for a later
    // Update, even with a delay of zero.
    for (Timer& timer : due)
        if ((!timer.owned || !timer.owner.expired()) && timer.action) timer.action();
}

// Window and title are both children of the returned root, so what callers add is placed from the
// middle of the canvas, not inside the window picture. The title scales with the window: at 1000
// by 560 it sits 170.8 above the middle and is 600 wide.
GameObject* Modal(std::string name, Vector2 windowSize, std::string title) {
    GameObject* modal = scenes::Node(&OverlayHost::Get().Layer(), std::move(name), {}, scenes::kCanvasSize);
    scenes::AddPicture(modal, "panel_backdrop", kDim)->blocksPresses = true;
    scenes::Picture(modal, "Window", "panel_window", {}, windowSize);
    // On the window picture's ribbon, which sits at 0.305 of its height above the middle.
    scenes::Label(modal, "Title", std::move(title), {0, windowSize.y * 0.305f}, {windowSize.x * 0.6f, 100}, 56);
    return modal;
}

engine::Button* DialogButton(GameObject* parent, std::string name, std::string caption, Vector2 position, Vector2 size,
                             std::function<void()> onClick, std::string sprite) {
    engine::Button* button =
        scenes::PressButton(parent, std::move(name), std::move(sprite), position, size, std::move(caption));
    button->AddListener(std::move(onClick));
    return button;
}

engine::Text* DialogText(GameObject* parent, std::string name, std::string text, Vector2 position, Vector2 size,
                         float fontSize) {
    return scenes::Label(parent, std::move(name), std::move(text), position, size, fontSize);
}

} // namespace local
