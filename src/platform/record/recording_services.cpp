// Each recording client writes its call to the trace and answers at once.
#include "platform/record/recording_services.h"

#include <string>

#include "platform/record/trace.h"

void RecordingGameServices::ReportScore(int64_t score, std::string_view leaderboardId,
                                        std::function<void(bool success)> done) {
    EmitServiceLine("reportScore", [&](JsonWriter& w) { w.Field("leaderboard", leaderboardId).Field("score", score); });
    if (done) done(true);
}

void RecordingAdvertising::ShowInterstitial() { EmitServiceLine("showInterstitial"); }

void RecordingShareSheet::ShareText(std::string_view text) {
    EmitServiceLine("share", [&](JsonWriter& w) { w.Field("text", text); });
}

RecordingServices::RecordingServices()
    : installed(PlatformServices{.gameServices = &gameServices, .advertising = &advertising, .shareSheet = &shareSheet}) {}
