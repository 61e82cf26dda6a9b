// Vibration and haptic feedback: one-shot and waveform vibrations and the system's key-press
// feedback. Every operation goes to the installed vibrator (PlatformServices::Vibration): on
// Android the one below, through the engine's Android bridge (vibration effects from API level
// 26, the older vibrate calls below it, and the player view's feedback); in a page the
// browser's; on the desktop none, and every operation does nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/android_bridge.h"
#include "engine/object.h"
#include "services/platform_services.h"

// Where the Android port of the engine keeps its activity and its player view.
struct AndroidPlayer {
    static constexpr const char* kPlayerClass = "com.sneakypuff.engine.GamePlayer";
    static constexpr const char* kCurrentActivityField = "currentActivity";
    static constexpr const char* kPlayerViewField = "mPlayerView";
};

// The vibrator's operations for the game. Static only. On Android its handles are filled on
// first use from the installed bridge and kept for the process.
class Vibrations {
public:
    Vibrations() = delete;

    static void CreateOneShot(int64_t milliseconds);
    static void CreateOneShot(int64_t milliseconds, int32_t amplitude);
    static void CreateWaveform(std::vector<int64_t> timings, int32_t repeat);
    static void CreateWaveform(std::vector<int64_t> timings, std::vector<int32_t> amplitudes, int32_t repeat);
    static bool HasVibrator();
    static bool HasAmplituideControl();
    static void Cancel();

    // Forgets the handles, so the next use fills them afresh from the bridge installed then
    // (a test that installs a new bridge calls this first).
    static void Reset();

    // The vibrator over the Android bridge, which the Android build installs. Where the bridge
    // has no Android behind it, every operation does nothing.
    static Vibrator& OnAndroid();

private:
    friend class AndroidVibrator;

    static void CreateVibrationEffect(std::string function, engine::AndroidArgs args);
    static void OldVibrate(int64_t milliseconds);
    static void OldVibrate(std::vector<int64_t> pattern, int32_t repeat);
    static int getSDKInt();
    static bool isAndroid();
    // Fills the handles on first use; a use that fails leaves them unfilled for the next one.
    static void EnsureInitialised();

    static inline bool initialised = false;
    static inline engine::AndroidClass playerClass;
    static inline engine::AndroidObject currentActivity;
    static inline engine::AndroidObject vibrator;
    static inline engine::AndroidClass vibrationEffectClass;
    static inline int32_t defaultAmplitude = 0;
};

// Asks the player view for the system's standard key-press haptic feedback.
class HapticFeedbackManager {
public:
    // Reads the feedback constant and the player view from the installed bridge.
    HapticFeedbackManager();
    void Execute();

    int32_t HapticFeedbackConstantsKey = 0;

private:
    engine::AndroidObject playerView;
};

// Scene component whose static HapticFeedback() gives one key-press feedback.
class AndroidManager : public engine::ComponentOf<AndroidManager> {
public:
    static void HapticFeedback();
    // Created on first use; reset it to forget the handles of a bridge that is gone.
    static inline std::unique_ptr<HapticFeedbackManager> mHapticFeedbackManager;
    const char* TypeName() const override { return "AndroidManager"; }
};
