/*
 * Judges a run while it plays: scene starts, service calls and log lines are pushed in as they
 * happen, and CheckFrame reads the rest from the live scene after a frame. Every rule reports
 * through Break, which keeps a single violation. SceneStarted opens a new play by clearing the
 * per-play counters, so it has to come before the calls and lines that belong to that play. The
 * rules about a level apply only while the current scene is one, and the component lookups are
 * cached between frames.
 */
#include "platform/record/play_rules.h"

#include "core/exact_number.h"
#include "core/scriptable.h"
#include "level/level_catalog.h"
#include "level/level_controller.h"

namespace {
std::string Exact(double v) { return ExactNumber(v); }
} // namespace

bool IsExpectedError(std::string_view line) {
    // Matched letter for letter against the start of the line, odd spellings included, so a
    // reworded log line would count as a violation.
    static constexpr std::string_view kPrefixes[] = {
        "Interstitial ad is not ready yet.",
        "No interestitial ad",
        "interstitial ad failed to load an ad with error : ",
        "Interstitial ad failed to open full screen content with error : ",
        "decreasePoint must be less than totalShakeDuration...Exiting",
        "Psot Score level 1 failed",
        "Psot Score level 2 failed",
    };
    // A line shorter than the prefix just compares unequal, since substr stops at its end.
    for (std::string_view p : kPrefixes)
        if (line.substr(0, p.size()) == p) return true;
    // A failed sign-in ends with the outcome's name.
    for (std::string_view outcome : {std::string_view("InternalError"), std::string_view("Canceled")})
        if (line.size() >= outcome.size() && line.substr(line.size() - outcome.size()) == outcome) return true;
    return false;
}

void PlayRules::Break(std::string message) {
    if (!violation.empty()) return;  // the first one is the one to replay
    violation = std::move(message);
    // Without an engine there is no frame to name, and 0 is kept.
    violationFrame = engine::Engine::Exists() ? engine::Engine::Current().frameCount : 0;
}

void PlayRules::SceneStarted(const std::string& name, int buildIndex, float timeScale) {
    // The new count also makes the next Refresh look its components up again.
    ++scenesStarted;
    // Leaving a level by any way (menu, next level, restart, play again) runs at full speed.
    if (IsLevel(playScene) && timeScale != 1.0f)
        Break("the time scale is " + Exact(timeScale) + " as scene " + name + " starts after level " +
              std::to_string(playScene));
    // Replaced only after the check above, which needs the scene that was just left.
    playScene = buildIndex;
    lastScore = 0;
    sawGameOver = false;
    servicesThisPlay.clear();
    gameOverLines = 0;
}

void PlayRules::ServiceCalled(const std::string& operation) {
    // Counted in every scene but judged only in a level: a second reportScore in one play gives 2
    // and breaks the rule.
    const int count = ++servicesThisPlay[operation];
    const bool oncePerPlay = operation == "reportScore" || operation == "showInterstitial";
    if (IsLevel(playScene) && oncePerPlay && count > 1)
        Break("service \"" + operation + "\" called " + std::to_string(count) + " times in one play of level " +
              std::to_string(playScene));
}

void PlayRules::LogLine(engine::Severity severity, std::string_view line) {
    if (line == "Game Over") {
        ++gameOvers;
        // This count restarts with each scene, while gameOvers runs on for the whole run.
        if (++gameOverLines > 1 && IsLevel(playScene))
            Break("\"Game Over\" logged " + std::to_string(gameOverLines) + " times in one play of level " +
                  std::to_string(playScene));
    }
    if (severity == engine::Severity::Error && !IsExpectedError(line))
        Break("unexpected error in the log: " + std::string(line));
}

// The sliders and the controller are found again after each scene start, and now and then for
// what play creates.
void PlayRules::Refresh(engine::Engine& engine) {
    const uint64_t frame = engine.frameCount;
    // Searched at frame 300, the same scene is searched again at frame 420 at the earliest.
    // refreshedScene starts at -1, so the first call always searches.
    if (refreshedScene == scenesStarted && frame < refreshedFrame + 120) return;
    refreshedScene = scenesStarted;
    refreshedFrame = frame;
    sliders.clear();
    std::vector<engine::Component*> components;
    if (engine::Scene* scene = engine.ActiveScene()) scene->CollectComponents(components);
    engine.PersistentScene().CollectComponents(components);
    for (engine::Component* c : components)
        if (auto* slider = dynamic_cast<engine::Slider*>(c)) sliders.emplace_back(slider);
    // Null when what was found is not a LevelController; CheckFrame then leaves the level rules
    // out.
    level = dynamic_cast<LevelController*>(FindInspectable());
}

void PlayRules::CheckFrame(engine::Engine& engine) {
    if (int orphans = engine.scheduler().OrphanCount())
        Break(std::to_string(orphans) + " routines or timed invocations outlive their component");
    Refresh(engine);
    // Every slider within its range (a NaN fails both comparisons).
    for (const engine::Weak<engine::Slider>& weak : sliders)
        if (engine::Slider* slider = weak.Get())
            if (!(slider->value() >= slider->minValue && slider->value() <= slider->maxValue))
                Break("slider " + slider->gameObject().name + " at " + Exact(slider->value()) + " outside [" +
                      Exact(slider->minValue) + ", " + Exact(slider->maxValue) + "]");

    LevelController* controller = level.Get();
    if (!controller || !IsLevel(playScene)) return;
    // The upper limit is read from the bar's slider, so there is no check without one. The negated
    // form catches a NaN here too.
    if (controller->fartBar.fartProgressBar &&
        !(controller->fartBar.fartProgress >= 0 &&
          controller->fartBar.fartProgress <= controller->fartBar.fartProgressBar->maxValue))
        Break("fartProgress " + Exact(controller->fartBar.fartProgress) + " outside [0, " +
              Exact(controller->fartBar.fartProgressBar->maxValue) + "]");
    // Within one play the score may stay or rise. SceneStarted puts lastScore back to 0, so a
    // negative first score breaks the rule as well.
    if (controller->score < lastScore)
        Break("the score fell from " + std::to_string(lastScore) + " to " + std::to_string(controller->score));
    lastScore = controller->score;
    if (sawGameOver && !controller->gameOver) Break("gameOver went back to false");
    // Once set it stays set until the next scene start, so a later frame with gameOver false is
    // noticed.
    sawGameOver = sawGameOver || controller->gameOver;
}
