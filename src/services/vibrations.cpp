// The vibrator service and the haptic feedback pair over the Android bridge. Failures of the
// bridge are not caught: they reach the caller, as a Java exception would; only class handles
// taken on the way are given back first.
#include "services/vibrations.h"

#include <utility>

using namespace engine;

namespace {
constexpr int kFirstLevelWithEffects = 26;  // android.os.VibrationEffect came with Android 8.0
constexpr const char* kVibrationEffectClass = "android.os.VibrationEffect";
} // namespace

// ---- Vibrations ----------------------------------------------------------------------------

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

void Vibrations::CreateOneShot(int64_t milliseconds) {
    if (!isAndroid()) return;
    EnsureInitialised();
    if (getSDKInt() >= kFirstLevelWithEffects)
        CreateOneShot(milliseconds, defaultAmplitude);
    else
        OldVibrate(milliseconds);
}

void Vibrations::CreateOneShot(int64_t milliseconds, int32_t amplitude) {
    if (!isAndroid()) return;
    EnsureInitialised();
    if (getSDKInt() >= kFirstLevelWithEffects)
        CreateVibrationEffect("createOneShot", {milliseconds, amplitude});
    else
        OldVibrate(milliseconds);  // the old call has no amplitude
}

void Vibrations::CreateWaveform(std::vector<int64_t> timings, int32_t repeat) {
    if (!isAndroid()) return;
    EnsureInitialised();
    if (getSDKInt() >= kFirstLevelWithEffects)
        CreateVibrationEffect("createWaveform", {std::move(timings), repeat});
    else
        OldVibrate(std::move(timings), repeat);
}

void Vibrations::CreateWaveform(std::vector<int64_t> timings, std::vector<int32_t> amplitudes, int32_t repeat) {
    if (!isAndroid()) return;
    EnsureInitialised();
    if (getSDKInt() >= kFirstLevelWithEffects)
        CreateVibrationEffect("createWaveform", {std::move(timings), std::move(amplitudes), repeat});
    else
        OldVibrate(std::move(timings), repeat);  // the old call plays the timings only
}

bool Vibrations::HasVibrator() {
    if (!isAndroid()) return false;
    EnsureInitialised();
    return AndroidBridge::Current().CallBooleanMethod(vibrator, "hasVibrator");
}

bool Vibrations::HasAmplituideControl() {
    if (!isAndroid()) return false;
    EnsureInitialised();
    if (getSDKInt() < kFirstLevelWithEffects) return false;
    return AndroidBridge::Current().CallBooleanMethod(vibrator, "hasAmplitudeControl");
}

void Vibrations::Cancel() {
    if (!isAndroid()) return;
    EnsureInitialised();
    AndroidBridge::Current().CallVoidMethod(vibrator, "cancel");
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

void AndroidManager::HapticFeedback() {
    if (!mHapticFeedbackManager) mHapticFeedbackManager = std::make_unique<HapticFeedbackManager>();
    mHapticFeedbackManager->Execute();
}
