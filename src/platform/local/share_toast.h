// Sharing on the desktop: the text goes to the system clipboard and a short toast at the foot of
// the screen says so. The clipboard itself is the front end's (it needs SDL); this client is
// given a function that copies.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/platform_services.h"

namespace local {

class ClipboardShare final : public ShareSheet {
public:
    static constexpr const char* kToast = "ShareToast";
    static constexpr double kToastSeconds = 2.5;  // unscaled: it also fades on a paused game

    // `copy` puts a text on the clipboard and says whether it could.
    explicit ClipboardShare(std::function<bool(const std::string&)> copy) : copy(std::move(copy)) {}

    void ShareText(std::string_view text) override;

private:
    std::function<bool(const std::string&)> copy;
    std::shared_ptr<char> alive = std::make_shared<char>();
};

// A line of text over the foot of the screen for `seconds` of unscaled time; it takes no presses.
void ShowToast(std::string name, std::string text, double seconds);

} // namespace local
