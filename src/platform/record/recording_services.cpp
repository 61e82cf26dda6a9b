// Each recording client writes its call to the trace. Score reports and shares answer at once;
// the advertising client answers in the next frame, as a real one answers later.
#include "platform/record/recording_services.h"

#include <string>
#include <utility>

#include "engine/engine.h"
#include "platform/record/trace.h"

// Answers before it returns, so the caller's callback runs inside this call.
void RecordingGameServices::ReportScore(int64_t score, std::string_view leaderboardId,
                                        std::function<void(bool success)> done) {
    EmitServiceLine("reportScore", [&](JsonWriter& w) { w.Field("leaderboard", leaderboardId).Field("score", score); });
    if (done) done(true);
}

// ---- Adverts -------------------------------------------------------------------------------

class RecordingAdvertising::Ad final : public InterstitialAd, public std::enable_shared_from_this<Ad> {
public:
    Ad(RecordingAdvertising& client, int number) : client(&client), number(number) {}

    bool CanShowAd() const override {
        // An advert can be shown once; after Show or Destroy the answer is false.
        const bool answer = !destroyed && !shown;
        EmitServiceLine("canShowAd", [&](JsonWriter& w) { w.Field("answer", answer); });
        return answer;
    }
    void Show() override {
        // Written before the test below, so a refused showing is still in the trace although shows
        // does not count it.
        EmitServiceLine("showInterstitial");
        if (destroyed || shown) return;
        // Set before the outcome is looked at, so an advert that failed to open cannot be shown
        // again either.
        shown = true;
        ++client->shows;
        if (client->outcome == Outcome::FailOpen) {
            // A weak reference, so the pending answer does not keep the advert alive. Destroy may
            // also come before the answer does, which is why destroyed is tested again on
            // delivery.
            std::weak_ptr<Ad> self = weak_from_this();
            client->Later([self] {
                if (auto ad = self.lock(); ad && !ad->destroyed)
                    NotifyFailedToOpen(ad, AdError{"The advert could not be shown."});
            });
            return;
        }
        // Set only for an advert that did open. Being weak, it also empties when the last owner
        // lets the advert go.
        client->onScreen = weak_from_this();
    }
    void Destroy() override {
        EmitServiceLine("destroyInterstitial");
        destroyed = true;
        OnAdFullScreenContentClosed = nullptr;
        OnAdFullScreenContentFailed = nullptr;
    }
    std::optional<std::string> ResponseInfo() const override { return "recorded interstitial " + std::to_string(number); }

    // Also true for an advert that failed to open; the client tells the two apart by its onScreen
    // reference.
    bool OnScreen() const { return shown && !destroyed; }

private:
    RecordingAdvertising* client;
    int number;
    bool shown = false;
    bool destroyed = false;
};

RecordingAdvertising::RecordingAdvertising() = default;

// Holds the answer, gives it at once when there is no engine to wait for, or queues it in the
// engine.
void RecordingAdvertising::Later(std::function<void()> answer) {
    if (holdAnswers) {
        held.push_back(std::move(answer));
        return;
    }
    if (!engine::Engine::Exists()) {
        answer();
        return;
    }
    // The queue can outlive this client. Its destruction expires the token, and an answer still
    // queued then does nothing.
    std::weak_ptr<char> token = alive;
    engine::Engine::Current().QueueAction([token, answer = std::move(answer)] {
        if (!token.expired()) answer();
    });
}

int RecordingAdvertising::ReleaseHeld() {
    std::vector<std::function<void()>> answers;
    // Swapped out first, because an answer may ask for something new and so add to held during the
    // loop. Such additions wait for the next release and are not in the returned count.
    answers.swap(held);
    for (auto& answer : answers) answer();
    return static_cast<int>(answers.size());
}

void RecordingAdvertising::Initialize(std::function<void()> done) {
    EmitServiceLine("initialize");
    Later([done = std::move(done)] {
        if (done) done();
    });
}

void RecordingAdvertising::LoadInterstitial(std::string_view adUnitId, const AdRequest&, InterstitialLoadCallback done) {
    EmitServiceLine("loadInterstitial", [&](JsonWriter& w) { w.Field("adUnitId", adUnitId); });
    // Failed loads take a number too: if the first load fails, the advert from the second is
    // "recorded interstitial 2".
    const int number = ++loads;
    if (outcome == Outcome::FailLoad) {
        Later([done = std::move(done)] {
            if (done) done(nullptr, AdError{"No fill."});
        });
        return;
    }
    auto ad = std::make_shared<Ad>(*this, number);
    // The queued answer owns the advert until it is delivered; afterwards it lives as long as the
    // receiver keeps it.
    Later([done = std::move(done), ad] {
        if (done) done(ad, std::nullopt);
    });
}

bool RecordingAdvertising::AdOnScreen() const {
    auto ad = onScreen.lock();
    return ad && ad->OnScreen();
}

bool RecordingAdvertising::CloseShown() {
    auto ad = onScreen.lock();
    if (!ad || !ad->OnScreen()) return false;
    // Cleared before the event, whose handler may show another advert; clearing afterwards would
    // lose that one. The local pointer keeps the closed advert alive meanwhile.
    onScreen.reset();
    InterstitialAd::NotifyClosed(ad);
    return true;
}

// ---- Share ---------------------------------------------------------------------------------

void RecordingShareSheet::ShareText(std::string_view text) {
    EmitServiceLine("share", [&](JsonWriter& w) { w.Field("text", text); });
}

// The clients are declared before installed, so they are already constructed when their addresses
// are taken here.
RecordingServices::RecordingServices()
    : installed(PlatformServices{.gameServices = &gameServices, .advertising = &advertising, .shareSheet = &shareSheet}) {}
