// The in-app review on the desktop: an in-game "Enjoying the game?" prompt. The request finishes
// a moment later with a handle; the launch shows the prompt and finishes when the player has
// answered. "Rate it" opens the store's page of the game through the installed address opener.
#pragma once
#include <memory>

#include "services/review_flow.h"

namespace local {

class ReviewPrompt final : public ReviewFlow {
public:
    static constexpr const char* kPrompt = "ReviewPrompt";
    static constexpr const char* kRateButton = "RateGameBtn";
    static constexpr const char* kLaterButton = "NotNowBtn";

    std::unique_ptr<ReviewManager> CreateReviewManager() override;

private:
    class Manager;
    uint64_t nextInfo = 1;
    std::shared_ptr<char> alive = std::make_shared<char>();
};

} // namespace local
