// Each recording client writes its call to the trace. Score reports and shares answer at once;
// the advertising client answers in the next frame, as a real one answers later.
#include "platform/record/recording_services.h"

#include <string>
#include <utility>

#include "engine/engine.h"
#include "platform/record/trace.h"

// Turns platform calls into service lines of the trace and plays the outside world's part by
// answering them. An advert goes from load to show to close: the load hands it out, showing it
// registers it with its client, and CloseShown then acts as the player. Load, initialise and
// failed-to-open answers share one path, Later, which holds them, runs them at once or queues them
// in the engine. The trace line is written when the call is made, before its answer.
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
        // True from creation until the first Show or Destroy; a showing that failed to open uses
        // the advert up too.
        const bool answer = !destroyed && !shown;
        EmitServiceLine("canShowAd", [&](JsonWriter& w) { w.Field("answer", answer); });
        return answer;
    }
    void Show() override {
        EmitServiceLine("showInterstitial");
        // A repeated Show, or one after Destroy, leaves its trace line but changes no count and
        // notifies nobody.
        if (destroyed || shown) return;
        shown = true;
        ++client->shows;
        if (client->outcome == Outcome::FailOpen) {
            // Held weakly so that a waiting answer does not keep the advert alive; `destroyed` is
            // tested at delivery because Destroy may come in between.
            std::weak_ptr<Ad> self = weak_from_this();
            client->Later([self] {
                if (auto ad = self.lock(); ad && !ad->destroyed)
                    NotifyFailedToOpen(ad, AdError{"The advert could not be shown."});
            });
            return;
        }
        // Reached only when the showing succeeds, so CloseShown never finds an advert that failed
        // to open.
        client->onScreen = weak_from_this();
    }
    void Destroy() override {
        EmitServiceLine("destroyInterstitial");
        destroyed = true;
        OnAdFullScreenContentClosed = nullptr;
        OnAdFullScreenContentFailed = nullptr;
    }
    std::optional<std::string> ResponseInfo() const override { return "recorded interstitial " + std::to_string(number); }

    bool OnScreen() const { return shown && !destroyed; }

private:
    // Not owned: Show writes through it, so the client must still exist when an advert is shown.
    RecordingAdvertising* client;
    int number;
    bool shown = false;
    bool destroyed = false;
};

RecordingAdvertising::RecordingAdvertising() = default;

void RecordingAdvertising::Later(std::function<void()> answer) {
    // Holding comes first, so it also works where no engine exists.
    if (holdAnswers) {
        held.push_back(std::move(answer));
        return;
    }
    if (!engine::Engine::Exists()) {
        answer();
        return;
    }
    // Expires with the client, so an answer still queued in the engine by then is dropped.
    std::weak_ptr<char> token = alive;
    engine::Engine::Current().QueueAction([token, answer = std::move(answer)] {
        if (!token.expired()) answer();
    });
}

int RecordingAdvertising::ReleaseHeld() {
    std::vector<std::function<void()>> answers;
    // Swapped out first because an answer may call Later again. With two held and the first
    // starting a new load while `holdAnswers` is set, this returns 2 and the new answer waits for
    // the next release.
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
    // Failed loads count too: after one failure the next advert is number 2.
    const int number = ++loads;
    // `outcome` is read when the load is asked for; changing it before delivery does not alter
    // this answer.
    if (outcome == Outcome::FailLoad) {
        Later([done = std::move(done)] {
            if (done) done(nullptr, AdError{"No fill."});
        });
        return;
    }
    auto ad = std::make_shared<Ad>(*this, number);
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
    // Cleared before the event, so a handler that shows another advert does not have its
    // registration wiped afterwards. The local `ad` keeps the object alive through the call.
    onScreen.reset();
    InterstitialAd::NotifyClosed(ad);
    return true;
}

// ---- Share ---------------------------------------------------------------------------------

void RecordingShareSheet::ShareText(std::string_view text) {
    EmitServiceLine("share", [&](JsonWriter& w) { w.Field("text", text); });
}

// ---- Vibration -----------------------------------------------------------------------------

namespace {
template <typename T>
void Numbers(JsonWriter& w, std::string_view key, const std::vector<T>& values) {
    // An empty list still writes its key, with an empty array.
    w.Key(key).BeginArray();
    for (T v : values) w.Value(v);
    w.EndArray();
}
} // namespace

void RecordingVibrator::CreateOneShot(int64_t milliseconds) {
    EmitServiceLine("vibrateOneShot", [&](JsonWriter& w) { w.Field("milliseconds", milliseconds); });
}
void RecordingVibrator::CreateOneShot(int64_t milliseconds, int32_t amplitude) {
    EmitServiceLine("vibrateOneShot",
                    [&](JsonWriter& w) { w.Field("milliseconds", milliseconds).Field("amplitude", amplitude); });
}
void RecordingVibrator::CreateWaveform(std::vector<int64_t> timings, int32_t repeat) {
    EmitServiceLine("vibrateWaveform", [&](JsonWriter& w) {
        Numbers(w, "timings", timings);
        w.Field("repeat", repeat);
    });
}
void RecordingVibrator::CreateWaveform(std::vector<int64_t> timings, std::vector<int32_t> amplitudes, int32_t repeat) {
    EmitServiceLine("vibrateWaveform", [&](JsonWriter& w) {
        Numbers(w, "timings", timings);
        Numbers(w, "amplitudes", amplitudes);
        w.Field("repeat", repeat);
    });
}
bool RecordingVibrator::HasVibrator() {
    EmitServiceLine("hasVibrator", [](JsonWriter& w) { w.Field("answer", true); });
    return true;
}
bool RecordingVibrator::HasAmplituideControl() {
    // The trace spells this operation differently from the method; whatever reads the trace must
    // match the string.
    EmitServiceLine("hasAmplitudeControl", [](JsonWriter& w) { w.Field("answer", true); });
    return true;
}
void RecordingVibrator::Cancel() { EmitServiceLine("cancelVibration"); }
void RecordingVibrator::HapticFeedback() { EmitServiceLine("hapticFeedback"); }

// The installation receives the addresses of this object's own members, so they must stay in place
// while it lasts.
RecordingServices::RecordingServices()
    : installed(PlatformServices{.gameServices = &gameServices,
                                 .advertising = &advertising,
                                 .shareSheet = &shareSheet,
                                 .vibrator = &vibrator}) {}
