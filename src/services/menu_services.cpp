// The process-wide clients the menu reaches (the sign-in, the review flow, the address opener)
// and the stand-ins used where none is installed: a sign-in and a review request that fail at
// once, and a display and an opener that do nothing.
#include <memory>

#include "services/game_services_client.h"
#include "services/google_play_games_manager.h"
#include "services/review_flow.h"
#include "services/url_opener.h"

namespace {

class NoReviewManager final : public ReviewManager {
public:
    std::shared_ptr<const ReviewOperation> RequestReviewFlow() override { return Failed(ReviewErrorCode::PlayStoreNotFound); }
    std::shared_ptr<const ReviewOperation> LaunchReviewFlow(PlayReviewInfo) override {
        return Failed(ReviewErrorCode::ErrorLaunchingFlow);
    }

private:
    static std::shared_ptr<const ReviewOperation> Failed(ReviewErrorCode error) {
        auto operation = std::make_shared<ReviewOperation>();
        operation->isDone = true;
        operation->error = error;
        return operation;
    }
};

class NoReviewFlow final : public ReviewFlow {
public:
    std::unique_ptr<ReviewManager> CreateReviewManager() override { return std::make_unique<NoReviewManager>(); }
};

class NoUrlOpener final : public UrlOpener {
public:
    void OpenURL(std::string_view) override {}
};

class NoSignIn final : public GameServicesSignIn {
public:
    void EnableDebugLog(bool) override {}
    void Activate() override {}
    void Authenticate(std::function<void(SignInStatus)> done) override {
        if (done) done(SignInStatus::InternalError);
    }
    void ShowLeaderboardUI() override {}
};

GameServicesSignIn* installedSignIn = nullptr;
ReviewFlow* installedFlow = nullptr;
UrlOpener* installedOpener = nullptr;

} // namespace

std::string_view SignInStatusName(SignInStatus status) {
    switch (status) {
    case SignInStatus::Success: return "Success";
    case SignInStatus::InternalError: return "InternalError";
    case SignInStatus::Canceled: return "Canceled";
    }
    return "InternalError";
}

GameServicesSignIn& GameServicesSignIn::Current() {
    static NoSignIn none;
    return installedSignIn ? *installedSignIn : none;
}

GameServicesSignIn* GameServicesSignIn::Install(GameServicesSignIn* client) {
    GameServicesSignIn* previous = installedSignIn;
    installedSignIn = client;
    // The activated client is the one that was installed: a new one (each test, each
    // simulation brings its own) must be activated afresh, and the old one may be gone.
    if (client != previous) GooglePlayGamesManager::platform = nullptr;
    return previous;
}

ReviewFlow& ReviewFlow::Current() {
    static NoReviewFlow none;
    return installedFlow ? *installedFlow : none;
}

ReviewFlow* ReviewFlow::Install(ReviewFlow* flow) {
    ReviewFlow* previous = installedFlow;
    installedFlow = flow;
    return previous;
}

UrlOpener& UrlOpener::Current() {
    static NoUrlOpener none;
    return installedOpener ? *installedOpener : none;
}

UrlOpener* UrlOpener::Install(UrlOpener* opener) {
    UrlOpener* previous = installedOpener;
    installedOpener = opener;
    return previous;
}
