// The clipboard share and the toast it shows.
#include "platform/local/share_toast.h"

#include <utility>

#include "engine/log.h"
#include "platform/local/overlay.h"
#include "scenes/scene_kit.h"

namespace local {

void ClipboardShare::ShareText(std::string_view text) {
    const bool copied = copy && copy(std::string(text));
    if (!copied) engine::Log::Error("Share: the link could not be copied to the clipboard");
    ShowToast(kToast, copied ? "Link copied to the clipboard" : "Could not copy the link", kToastSeconds);
}

void ShowToast(std::string name, std::string text, double seconds) {
    OverlayHost& host = OverlayHost::Get();
    // One toast at a time: a newer one replaces it.
    if (engine::GameObject* old = host.Layer().Find(name)) engine::Destroy(old);
    engine::GameObject* toast = scenes::Node(&host.Layer(), std::move(name), {0, -430}, {900, 110});
    // Seen, never pressed: the buttons under it keep working.
    toast->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    scenes::AddPicture(toast, "panel_small", {0.1f, 0.1f, 0.1f, 0.85f});
    scenes::Label(toast, "Text", std::move(text), {}, {860, 90}, 40)->color = {1, 1, 1, 1};
    engine::Weak<engine::GameObject> self(toast);
    host.After(seconds, [self] {
        if (engine::GameObject* shown = self.Get()) engine::Destroy(shown);
    });
}

} // namespace local
