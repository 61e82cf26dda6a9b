// The review prompt's request, its launch and the dialog the launch shows.
#include "platform/local/review_prompt.h"

#include <utility>

#include "engine/object.h"
#include "platform/local/overlay.h"
#include "services/build_settings.h"
#include "services/url_opener.h"

namespace local {

// A manager belongs to its caller and may outlive the ReviewPrompt that made it, so the raw
// pointer is followed only after the weak token shows that the prompt is still there. Each
// operation is shared between the caller, who watches isDone, and the callback that finishes it.
class ReviewPrompt::Manager final : public ReviewManager {
public:
    explicit Manager(ReviewPrompt& flow) : flow(&flow), token(flow.alive) {}

    std::shared_ptr<const ReviewOperation> RequestReviewFlow() override {
        auto operation = std::make_shared<ReviewOperation>();
        // With the prompt gone the operation comes back already finished with an error, and
        // neither the pointer nor the overlay is touched.
        if (token.expired()) {
            operation->isDone = true;
            operation->error = ReviewErrorCode::ErrorRequestingFlow;
            return operation;
        }
        // The counter lives in the ReviewPrompt, so handles run 1, 2, 3 across all of its
        // managers.
        const PlayReviewInfo info{flow->nextInfo++};
        OverlayHost::Get().After(0, token, [operation, info] {
            operation->result = info;
            operation->isDone = true;
        });
        return operation;
    }

    // The handle is not looked at, and nothing here reads the ReviewPrompt, so no token check is
    // needed.
    std::shared_ptr<const ReviewOperation> LaunchReviewFlow(PlayReviewInfo) override {
        auto operation = std::make_shared<ReviewOperation>();
        engine::GameObject* modal = Modal(kPrompt, {1000, 520}, "Enjoying the game?");
        DialogText(modal, "Text", "A few stars on the store help other sneaky players find it.", {0, 30}, {860, 140}, 40);
        engine::Weak<engine::GameObject> self(modal);
        // Either answer closes the prompt and finishes the launch; its outcome says nothing more.
        auto finish = [self, operation](bool rate) {
            if (engine::GameObject* open = self.Get()) engine::Destroy(open);
            // Both buttons hold copies of this lambda that share one operation, so only the first
            // answer counts: a second press cannot open the store page again.
            if (operation->isDone) return;
            operation->isDone = true;
            if (rate) UrlOpener::Current().OpenURL(build_settings::StoreMarketAddress());
        };
        DialogButton(modal, kRateButton, "Rate it", {-220, -150}, {360, 132}, [finish] { finish(true); });
        DialogButton(modal, kLaterButton, "Not now", {220, -150}, {360, 132}, [finish] { finish(false); });
        return operation;
    }

private:
    ReviewPrompt* flow;
    std::weak_ptr<char> token;
};

std::unique_ptr<ReviewManager> ReviewPrompt::CreateReviewManager() { return std::make_unique<Manager>(*this); }

} // namespace local
