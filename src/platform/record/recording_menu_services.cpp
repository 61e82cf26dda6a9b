// Each recording client writes its call to the trace and answers at once.
#include "platform/record/recording_menu_services.h"

#include <utility>

#include "platform/record/trace.h"

void RecordingSignIn::EnableDebugLog(bool enabled) {
    EmitServiceLine("debugLog", [&](JsonWriter& w) { w.Field("enabled", enabled); });
}

void RecordingSignIn::Activate() {
    EmitServiceLine("activate");
    ++activations;
}

// The trace line and the count come before the answer, because the callback may itself call
// services and their lines must follow this one. Only one callback can be held: a later held
// sign-in takes its place.
void RecordingSignIn::Authenticate(std::function<void(SignInStatus)> done) {
    EmitServiceLine("authenticate");
    ++authentications;
    if (holdAnswers) {
        waiting = std::move(done);
        return;
    }
    if (done) done(outcome);
}

void RecordingSignIn::ShowLeaderboardUI() {
    EmitServiceLine("showLeaderboardUI");
    ++leaderboardDisplays;
}

bool RecordingSignIn::Answer(SignInStatus status) {
    if (!waiting) return false;
    // Taken out first: the outcome handler may start another sign-in.
    std::function<void(SignInStatus)> done = std::move(waiting);
    // A moved-from function has no guaranteed state, so it is emptied explicitly for the test at
    // the top.
    waiting = nullptr;
    done(status);
    return true;
}

// Keeps its counts and handles in the flow that created it, so they survive the manager; the flow
// must outlive it.
class RecordingReviewManager final : public ReviewManager {
public:
    explicit RecordingReviewManager(RecordingReviewFlow& flow) : flow(flow) {}

    std::shared_ptr<const ReviewOperation> RequestReviewFlow() override {
        EmitServiceLine("requestReviewFlow");
        ++flow.requests;
        auto operation = std::make_shared<ReviewOperation>();
        operation->isDone = true;
        operation->error = flow.requestError;
        // A failed request uses up no handle: success, failure, success hands out 1 and then 2.
        if (flow.requestError == ReviewErrorCode::NoError) operation->result = PlayReviewInfo{flow.nextInfo++};
        return operation;
    }

    std::shared_ptr<const ReviewOperation> LaunchReviewFlow(PlayReviewInfo info) override {
        EmitServiceLine("launchReviewFlow", [&](JsonWriter& w) { w.Field("info", info.id); });
        flow.launched.push_back(info.id);
        auto operation = std::make_shared<ReviewOperation>();
        operation->isDone = true;
        return operation;
    }

private:
    RecordingReviewFlow& flow;
};

std::unique_ptr<ReviewManager> RecordingReviewFlow::CreateReviewManager() {
    return std::make_unique<RecordingReviewManager>(*this);
}

void RecordingUrlOpener::OpenURL(std::string_view url) {
    EmitServiceLine("openURL", [&](JsonWriter& w) { w.Field("url", url); });
    // Copied, because the view need not stay valid after the call.
    opened.emplace_back(url);
}
