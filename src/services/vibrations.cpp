// The vibrator service and the haptic feedback pair over the Android bridge. Failures of the
// bridge are not caught: they reach the caller, as a Java exception would; only class handles
// taken on the way are given back first. The game's calls go to the installed vibrator, which
// on Android is this one.
#include "services/vibrations.h"

#include <utility>

using namespace engine;

namespace {
constexpr int kFirstLevelWithEffects = 26;  // android.os.VibrationEffect came with Android 8.0
constexpr const char* kVibrationEffectClass = "android.os.VibrationEffect";
} // namespace

// The Android vibrator and the player view's feedback, over the bridge, with the handles kept in
// Vibrations (and in AndroidManager for the feedback).
class AndroidVibrator final : public Vibrator {
public:
    void CreateOneShot(int64_t milliseconds) override;
    void CreateOneShot(int64_t milliseconds, int32_t amplitude) override;
    void CreateWaveform(std::vector<int64_t> timings, int32_t repeat) override;
    void CreateWaveform(std::vector<int64_t> timings, std::vector<int32_t> amplitudes, int32_t repeat) override;
    bool HasVibrator() override;
    bool HasAmplituideControl() override;
    void Cancel() override;
    void HapticFeedback() override;
};

// ---- The game's operations -----------------------------------------------------------------

void Vibrations::CreateOneShot(int64_t milliseconds) { PlatformServices::Vibration().CreateOneShot(milliseconds); }
void Vibrations::CreateOneShot(int64_t milliseconds, int32_t amplitude) {
    PlatformServices::Vibration().CreateOneShot(milliseconds, amplitude);
}
void Vibrations::CreateWaveform(std::vector<int64_t> timings, int32_t repeat) {
    PlatformServices::Vibration().CreateWaveform(std::move(timings), repeat);
}
void Vibrations::CreateWaveform(std::vector<int64_t> timings, std::vector<int32_t> amplitudes, int32_t repeat) {
    PlatformServices::Vibration().CreateWaveform(std::move(timings), std::move(amplitudes), repeat);
}
bool Vibrations::HasVibrator() { return PlatformServices::Vibration().HasVibrator(); }
bool Vibrations::HasAmplituideControl() { return PlatformServices::Vibration().HasAmplituideControl(); }
void Vibrations::Cancel() { PlatformServices::Vibration().Cancel(); }
void AndroidManager::HapticFeedback() { PlatformServices::Vibration().HapticFeedback(); }

Vibrator& Vibrations::OnAndroid() {
    static AndroidVibrator android;
    return android;
}

// ---- Vibrations over the bridge ----------------------------------------------------------------------------

bool Vibrations::isAndroid() { return AndroidBridge::Current().IsAndroid(); }

int Vibrations::getSDKInt() {
    // A fresh handle each time, released even when the read fails; the level is not cached.
    ScopedAndroidClass version(AndroidBridge::Current(), "android.os.Build$VERSION");
    return AndroidBridge::Current().GetStaticIntField(version.Get(), "SDK_INT");
}

void Vibrations::EnsureInitialised() {
    if (initialised) return;
    AndroidBridge& bridge = AndroidBridge::Current();
    AndroidClass player;
    AndroidClass effects;
    try {
        player = bridge.FindClass(AndroidPlayer::kPlayerClass);
        AndroidObject activity = bridge.GetStaticObjectField(player, AndroidPlayer::kCurrentActivityField);
        AndroidObject service = bridge.CallObjectMethod(activity, "getSystemService", {std::string("vibrator")});
        // Older systems have no VibrationEffect class at all: looking it up there would fail
        // every vibration, the legacy ones included.
        int32_t amplitude = 0;
        if (getSDKInt() >= kFirstLevelWithEffects) {
            effects = bridge.FindClass(kVibrationEffectClass);
            amplitude = bridge.GetStaticIntField(effects, "DEFAULT_AMPLITUDE");
        }
        playerClass = player;
        currentActivity = activity;
        vibrator = service;
        vibrationEffectClass = effects;
        defaultAmplitude = amplitude;
        initialised = true;
    } catch (...) {
        if (!effects.IsNull()) bridge.ReleaseClass(effects);
        if (!player.IsNull()) bridge.ReleaseClass(player);
        throw;
    }
}

void Vibrations::Reset() {
    initialised = false;
    playerClass = {};
    currentActivity = {};
    vibrator = {};
    vibrationEffectClass = {};
    defaultAmplitude = 0;
}

void AndroidVibrator::CreateOneShot(int64_t milliseconds) {
    if (!Vibrations::isAndroid()) return;
    Vibrations::EnsureInitialised();
    if (Vibrations::getSDKInt() >= kFirstLevelWithEffects)
        CreateOneShot(milliseconds, Vibrations::defaultAmplitude);
    else
        Vibrations::OldVibrate(milliseconds);
}

void AndroidVibrator::CreateOneShot(int64_t milliseconds, int32_t amplitude) {
    if (!Vibrations::isAndroid()) return;
    Vibrations::EnsureInitialised();
    if (Vibrations::getSDKInt() >= kFirstLevelWithEffects)
        Vibrations::CreateVibrationEffect("createOneShot", {milliseconds, amplitude});
    else
        Vibrations::OldVibrate(milliseconds);  // the old call has no amplitude
}

void AndroidVibrator::CreateWaveform(std::vector<int64_t> timings, int32_t repeat) {
    if (!Vibrations::isAndroid()) return;
    Vibrations::EnsureInitialised();
    if (Vibrations::getSDKInt() >= kFirstLevelWithEffects)
        Vibrations::CreateVibrationEffect("createWaveform", {std::move(timings), repeat});
    else
        Vibrations::OldVibrate(std::move(timings), repeat);
}

void AndroidVibrator::CreateWaveform(std::vector<int64_t> timings, std::vector<int32_t> amplitudes, int32_t repeat) {
    if (!Vibrations::isAndroid()) return;
    Vibrations::EnsureInitialised();
    if (Vibrations::getSDKInt() >= kFirstLevelWithEffects)
        Vibrations::CreateVibrationEffect("createWaveform", {std::move(timings), std::move(amplitudes), repeat});
    else
        Vibrations::OldVibrate(std::move(timings), repeat);  // the old call plays the timings only
}

bool AndroidVibrator::HasVibrator() {
    if (!Vibrations::isAndroid()) return false;
    Vibrations::EnsureInitialised();
    return AndroidBridge::Current().CallBooleanMethod(Vibrations::vibrator, "hasVibrator");
}

bool AndroidVibrator::HasAmplituideControl() {
    if (!Vibrations::isAndroid()) return false;
    Vibrations::EnsureInitialised();
    if (Vibrations::getSDKInt() < kFirstLevelWithEffects) return false;
    return AndroidBridge::Current().CallBooleanMethod(Vibrations::vibrator, "hasAmplitudeControl");
}

void AndroidVibrator::Cancel() {
    if (!Vibrations::isAndroid()) return;
    Vibrations::EnsureInitialised();
    AndroidBridge::Current().CallVoidMethod(Vibrations::vibrator, "cancel");
}

void Vibrations::CreateVibrationEffect(std::string function, AndroidArgs args) {
    AndroidBridge& bridge = AndroidBridge::Current();
    AndroidObject effect = bridge.CallStaticObjectMethod(vibrationEffectClass, function, args);
    bridge.CallVoidMethod(vibrator, "vibrate", {effect});
    // One effect per vibration: let it go rather than pile them up for the process.
    bridge.ReleaseObject(effect);
}

void Vibrations::OldVibrate(int64_t milliseconds) {
    AndroidBridge::Current().CallVoidMethod(vibrator, "vibrate", {milliseconds});
}

void Vibrations::OldVibrate(std::vector<int64_t> pattern, int32_t repeat) {
    AndroidBridge::Current().CallVoidMethod(vibrator, "vibrate", {std::move(pattern), repeat});
}

// ---- Haptic feedback -----------------------------------------------------------------------

HapticFeedbackManager::HapticFeedbackManager() {
    AndroidBridge& bridge = AndroidBridge::Current();
    {
        ScopedAndroidClass constants(bridge, "android.view.HapticFeedbackConstants");
        HapticFeedbackConstantsKey = bridge.GetStaticIntField(constants.Get(), "VIRTUAL_KEY");
    }
    ScopedAndroidClass player(bridge, AndroidPlayer::kPlayerClass);
    AndroidObject activity = bridge.GetStaticObjectField(player.Get(), AndroidPlayer::kCurrentActivityField);
    playerView = bridge.GetObjectField(activity, AndroidPlayer::kPlayerViewField);
}

void HapticFeedbackManager::Execute() {
    // Whether the view performed it does not matter to anyone.
    (void)AndroidBridge::Current().CallBooleanMethod(playerView, "performHapticFeedback", {HapticFeedbackConstantsKey});
}

void AndroidVibrator::HapticFeedback() {
    auto& manager = AndroidManager::mHapticFeedbackManager;
    if (!manager) manager = std::make_unique<HapticFeedbackManager>();
    manager->Execute();
}
