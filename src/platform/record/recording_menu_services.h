// The recording sign-in, review flow and address opener that simulate and tests use: every
// call becomes a "service" line of the trace being recorded, and nothing reaches the outside
// world. Each also keeps what it was asked, for tests.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/game_services_client.h"
#include "services/review_flow.h"
#include "services/url_opener.h"

// {"op":"debugLog","enabled":b}, {"op":"activate"}; {"op":"authenticate"}, answered at once with
// `outcome`, or held until Answer() while `holdAnswers` is set; {"op":"showLeaderboardUI"}.
class RecordingSignIn final : public GameServicesSignIn {
public:
    void EnableDebugLog(bool enabled) override;
    void Activate() override;
    void Authenticate(std::function<void(SignInStatus)> done) override;
    void ShowLeaderboardUI() override;
    // Gives the held sign-in its outcome; false when none is waiting.
    bool Answer(SignInStatus status);

    SignInStatus outcome = SignInStatus::Success;
    bool holdAnswers = false;
    int activations = 0;
    int authentications = 0;
    int leaderboardDisplays = 0;

private:
    std::function<void(SignInStatus)> waiting;
};

// {"op":"requestReviewFlow"} answered at once with `requestError` (and a fresh handle when that
// is NoError); {"op":"launchReviewFlow","info":id}, finished at once.
class RecordingReviewFlow final : public ReviewFlow {
public:
    std::unique_ptr<ReviewManager> CreateReviewManager() override;

    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    int requests = 0;
    std::vector<uint64_t> launched;  // the handle of every launch, in order

private:
    uint64_t nextInfo = 1;
    friend class RecordingReviewManager;
};

// {"op":"openURL","url":url}
class RecordingUrlOpener final : public UrlOpener {
public:
    void OpenURL(std::string_view url) override;
    std::vector<std::string> opened;
};

// All three, installed as the process's clients for the lifetime of this object.
class RecordingMenuServices {
public:
    RecordingMenuServices() = default;
    RecordingMenuServices(const RecordingMenuServices&) = delete;
    RecordingMenuServices& operator=(const RecordingMenuServices&) = delete;

    RecordingSignIn signIn;
    RecordingReviewFlow reviewFlow;
    RecordingUrlOpener urlOpener;

private:
    // Last: the clients outlive their installation.
    ScopedGameServicesSignIn installedSignIn{signIn};
    ScopedReviewFlow installedFlow{reviewFlow};
    ScopedUrlOpener installedOpener{urlOpener};
};
