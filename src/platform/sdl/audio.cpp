// Following the engine's sound state with the mixer. The engine's state is the truth (its
// positions drive the rules); the mixer only has to start, pause and stop in step with it.
#include "platform/sdl/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "audio/clips.h"
#include "engine/front_end_hints.h"
#include "engine/log.h"
#include "platform/sdl/assets.h"
#include "platform/sdl/tone.h"

namespace sdl {
namespace {
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;

uint64_t KeyOf(const engine::Component& c) {
    const auto id = c.LivenessId();
    return (static_cast<uint64_t>(id.slot) << 32) | id.generation;
}
} // namespace

SoundOutput::SoundOutput(std::string dir) : assetDir(dir.empty() ? FindAssetDir() : std::move(dir)) {}

SoundOutput::~SoundOutput() {
    if (open) {
        Mix_HaltChannel(-1);  // no time for fades: the chunks go now
        // Nothing fades any more, so FreeChunks frees what was kept for a fade-out too.
        for (Channel& slot : slots) slot.dying = false;
        Mix_SetPostMix(nullptr, nullptr);
        StopAll();
        FreeChunks();
        Mix_CloseAudio();
    }
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SoundOutput::Open() {
    if (open) return true;
    auto tryOpen = [this]() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        subsystem = true;
        // 512 frames at 22.05 kHz: about 23 ms, short enough for a press to sound instant.
        if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, 512) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystem = false;
            return false;
        }
        return true;
    };
    if (tryOpen()) {
        open = true;
    } else {
        const std::string reason = SDL_GetError();
        // No sound card: the dummy driver keeps the mixer (and so the game's timing) running.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        open = tryOpen();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        engine::Log::Info("No sound device (" + reason + "): the game plays silently");
    }
    if (!open) return false;
    Mix_QuerySpec(&frequency, &format, &channels);
    slots.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), Channel{});
    shapes = std::make_unique<audio::ChannelShape[]>(kMaxChannels);
    limiter = std::make_unique<audio::Limiter>(frequency, channels);
    limiter->Level(std::make_unique<audio::Leveller>(frequency, channels));
    limiter->leveller()->AllowLift(false);
    Mix_SetPostMix(LimitOutput, this);
    return true;
}

bool SoundOutput::Muted() {
    const auto& muted = engine::GameFrontEnd().muted;
    return muted && muted();
}

int SoundOutput::Acquire() {
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].owned && !slots[i].dying && !Mix_Playing(static_cast<int>(i))) {
            slots[i].owned = true;
            return static_cast<int>(i);
        }
    if (slots.size() >= kMaxChannels) return -1;
    const size_t first = slots.size();
    slots.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(std::min<size_t>(first * 2, kMaxChannels)))));
    if (slots.size() <= first) return -1;
    slots[first].owned = true;
    return static_cast<int>(first);
}

// Audio thread: each channel's samples on their way into the mix.
void SoundOutput::ShapeChannel(int channel, void* stream, int bytes, void* self) {
    auto* out = static_cast<SoundOutput*>(self);
    const int width = out->channels * 2;
    out->shapes[static_cast<size_t>(channel)].Process(static_cast<int16_t*>(stream), static_cast<size_t>(bytes / width),
                                                      out->channels, out->frequency, out->duckTarget.load());
}

// Audio thread: the whole mix on its way to the device.
void SoundOutput::LimitOutput(void* self, Uint8* stream, int bytes) {
    auto* out = static_cast<SoundOutput*>(self);
    out->limiter->Process(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes / (out->channels * 2)));
}

void SoundOutput::Start(int channel, const engine::AudioClip& clip, Mix_Chunk* chunk, bool loop, float gain) {
    const auto c = static_cast<size_t>(channel);
    Channel& slot = slots[c];
    slot.kind = audio::KindOf(clip.name);
    // A finished channel has lost its effects; ours goes on before the first buffer is mixed.
    Mix_UnregisterAllEffects(channel);
    shapes[c].Start(gain * audio::GainOf(slot.kind), audio::DucksUnder(slot.kind));
    Mix_RegisterEffect(channel, ShapeChannel, nullptr, this);
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    slot.paused = false;
    slot.mixerPaused = false;
}

void SoundOutput::SetGain(int channel, float gain) {
    const auto c = static_cast<size_t>(channel);
    shapes[c].SetGain(gain * audio::GainOf(slots[c].kind));
}

// A channel let go fades out first (unless nothing of it is heard); the halt comes later, in
// Finish. It is free for others only after that.
void SoundOutput::Release(int& channel) {
    if (channel < 0) return;
    const auto c = static_cast<size_t>(channel);
    if (c < slots.size()) {
        Channel& slot = slots[c];
        slot.owned = false;
        slot.paused = false;
        if (slot.mixerPaused || shapes[c].Silent() || !Mix_Playing(channel)) {
            Mix_HaltChannel(channel);
            slot.mixerPaused = false;
        } else {
            shapes[c].Close();
            slot.dying = true;
        }
    } else {
        Mix_HaltChannel(channel);
    }
    channel = -1;
}

void SoundOutput::Finish() {
    bool fading = false;
    for (size_t c = 0; c < slots.size(); ++c) {
        const int ch = static_cast<int>(c);
        Channel& slot = slots[c];
        if (slot.dying) {
            if (shapes[c].Silent() || !Mix_Playing(ch)) {
                Mix_HaltChannel(ch);
                slot.dying = false;
            } else {
                fading = true;
            }
        } else if (slot.owned && slot.paused && !slot.mixerPaused && shapes[c].Silent()) {
            Mix_Pause(ch);
            slot.mixerPaused = true;
        }
    }
    if (!fading) FreeRetired();
}

void SoundOutput::FreeRetired() {
    for (ChunkEntry& entry : retired)
        if (entry.chunk) Mix_FreeChunk(entry.chunk);
    retired.clear();
}

// SDL_mixer 2.6 keeps a channel's paused flag as the tick count of the pause, so a pause in
// the first millisecond after SDL_Init reads back as "not paused". We keep our own. The mixer
// pauses once the fade is over (Finish); until then the channel counts as paused here.
void SoundOutput::Pause(int channel) {
    shapes[static_cast<size_t>(channel)].Close();
    slots[static_cast<size_t>(channel)].paused = true;
}

void SoundOutput::Resume(int channel) {
    const auto c = static_cast<size_t>(channel);
    Channel& slot = slots[c];
    if (slot.mixerPaused) Mix_Resume(channel);
    slot.mixerPaused = false;
    shapes[c].Open();
    slot.paused = false;
}

void SoundOutput::Suspend() {
    if (!open || suspended) return;
    suspended = true;
    Mix_Pause(-1);
}

void SoundOutput::Unsuspend() {
    if (!suspended) return;
    suspended = false;
    // Not Mix_Resume(-1): that would also resume the channels the game itself has paused. One
    // the game paused while it was still fading out stays paused where the suspension caught it.
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].owned && slots[i].paused)
            slots[i].mixerPaused = true;
        else if (!slots[i].mixerPaused)
            Mix_Resume(static_cast<int>(i));
    }
}

bool SoundOutput::IsPaused(int channel) const { return slots[static_cast<size_t>(channel)].paused; }

void SoundOutput::StopAll() {
    for (auto& [key, state] : sources) {
        Release(state.clipChannel);
        for (Shot& shot : state.shots) Release(shot.channel);
    }
    sources.clear();
}

void SoundOutput::FreeChunks() {
    // What still fades out keeps its samples until it is halted.
    const bool fading = std::any_of(slots.begin(), slots.end(), [](const Channel& slot) { return slot.dying; });
    for (auto& [clip, entry] : chunks) {
        if (fading)
            retired.push_back(std::move(entry));
        else if (entry.chunk)
            Mix_FreeChunk(entry.chunk);
    }
    chunks.clear();
    if (!fading) FreeRetired();
}

void SoundOutput::SceneChanged() {
    if (!open) return;
    limiter->leveller()->AllowLift(false);  // until the new scene's play begins
    StopAll();
    FreeChunks();
}

Mix_Chunk* SoundOutput::ChunkFor(const engine::AudioClip& clip) {
    ChunkEntry& entry = chunks[&clip];
    if (entry.chunk && entry.length == clip.length) return entry.chunk;
    if (entry.chunk) {
        // Only a clip whose length changed gets here; stop whoever plays the old copy.
        for (int ch = 0; ch < static_cast<int>(slots.size()); ++ch)
            if (Mix_GetChunk(ch) == entry.chunk) Mix_HaltChannel(ch);
        Mix_FreeChunk(entry.chunk);
    }
    entry.chunk = nullptr;
    entry.pcm.clear();
    entry.length = clip.length;
    if (!assetDir.empty()) {
        for (const char* ext : {".wav", ".ogg"}) {
            const std::string p = AssetPath(assetDir, clip.name + ext);
            if (!AssetExists(p)) continue;
            entry.chunk = Mix_LoadWAV(p.c_str());  // through SDL's file functions, as every asset
            if (!entry.chunk) engine::Log::Error("Cannot load the sound " + p + ": " + Mix_GetError());
            break;
        }
    }
    if (!entry.chunk && format == AUDIO_S16SYS) {
        // Made in the device's own layout and played in place: a long loop costs its samples
        // once, without the copies a WAV's conversion would make. Our own sounds are fitted
        // to the engine's length of the clip, which the scene took from the synthesiser.
        // Made when the scene first plays it and kept while the scene lasts: a whole session
        // of scenes would otherwise keep every voice line and loop it ever played (10 MiB).
        if (audio::Knows(clip.name)) {
            const auto frames = static_cast<size_t>(std::llround(static_cast<double>(clip.length) * frequency));
            std::vector<int16_t> made = audio::Synthesize(clip.name);
            if (frequency == audio::kSampleRate && channels == 1 && made.size() == frames)
                entry.pcm = std::move(made);
            else
                entry.pcm = audio::ForDevice(made, frequency, channels, frames);
        } else {
            entry.pcm = PlaceholderPcm(clip.name, clip.length, frequency, channels);
        }
        if (!entry.pcm.empty())
            entry.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry.pcm.data()),
                                            static_cast<Uint32>(entry.pcm.size() * sizeof(int16_t)));
    }
    return entry.chunk;
}

Mix_Chunk* SoundOutput::ChunkOf(const engine::AudioClip* clip) const {
    auto it = chunks.find(clip);
    return it == chunks.end() ? nullptr : it->second.chunk;
}

void SoundOutput::Sync(engine::Engine& engine) {
    // In the background nothing may sound; what changed meanwhile is followed on the way back.
    if (!open || suspended) return;
    ++frame;
    Finish();
    const bool muted = Muted();
    scratch.clear();
    if (engine::Scene* scene = engine.ActiveScene()) scene->CollectComponents(scratch);
    engine.PersistentScene().CollectComponents(scratch);
    for (engine::Component* c : scratch) {
        auto* source = dynamic_cast<engine::AudioSource*>(c);
        if (!source) continue;
        SourceState& state = sources[KeyOf(*source)];
        state.seen = frame;
        // The source's volume goes into the fades' gain, so that a change of it never steps.
        Follow(*source, state, muted ? 0 : MIX_MAX_VOLUME, std::clamp(source->volume, 0.0f, 1.0f));
    }
    // Sources that are gone (destroyed with their object) stop sounding.
    for (auto it = sources.begin(); it != sources.end();) {
        if (it->second.seen != frame) {
            Release(it->second.clipChannel);
            for (Shot& shot : it->second.shots) Release(shot.channel);
            it = sources.erase(it);
        } else {
            ++it;
        }
    }
    bool begun = false, ducking = false;
    for (size_t c = 0; c < slots.size(); ++c) {
        const Channel& slot = slots[c];
        if (!slot.owned) continue;
        begun = begun || audio::BeginsPlay(slot.kind);
        ducking = ducking || (!slot.paused && audio::Ducks(slot.kind) && Mix_Playing(static_cast<int>(c)));
    }
    // Once play has begun, the leveller may lift its quiet stretches.
    if (begun) limiter->leveller()->AllowLift(true);
    // What ducks under others gives way while one of those sounds.
    duckTarget.store(ducking ? audio::kDuckGain : 1.0f);
}

void SoundOutput::Follow(engine::AudioSource& source, SourceState& state, int volume, float gain) {
    const bool paused = source.isPaused();

    // The clip.
    if (source.clipPlaying() && source.clip) {
        // A new clip on a paused channel is not played by resuming it: the channel would go
        // on with the old clip.
        if (source.playSerial() != state.serial || state.clipChannel < 0 || source.clip != state.clip) {
            Release(state.clipChannel);
            state.serial = source.playSerial();
            state.clip = source.clip;
            if (Mix_Chunk* chunk = ChunkFor(*source.clip); chunk && (state.clipChannel = Acquire()) >= 0) {
                Mix_Volume(state.clipChannel, volume);
                Start(state.clipChannel, *source.clip, chunk, source.loop, gain);
            }
        } else if (IsPaused(state.clipChannel)) {
            Resume(state.clipChannel);
        } else if (!Mix_Playing(state.clipChannel) && source.loop) {
            // Looping switched on after the start: the mixer's copy ended, the engine's goes on.
            if (Mix_Chunk* chunk = ChunkFor(*source.clip)) Start(state.clipChannel, *source.clip, chunk, true, gain);
        }
    } else if (paused && state.clipChannel >= 0 && source.playSerial() == state.serial) {
        Pause(state.clipChannel);
    } else {
        Release(state.clipChannel);  // stopped, or ended
    }
    if (state.clipChannel >= 0) {
        Mix_Volume(state.clipChannel, volume);
        SetGain(state.clipChannel, gain);
    }

    // One-shots: the engine drops a shot when it ends or when the source stops.
    const auto& active = source.activeOneShots();
    for (auto it = state.shots.begin(); it != state.shots.end();) {
        const bool alive = std::any_of(active.begin(), active.end(),
                                       [&](const engine::AudioSource::OneShot& s) { return s.serial == it->serial; });
        if (alive) {
            ++it;
            continue;
        }
        Release(it->channel);
        it = state.shots.erase(it);
    }
    for (const auto& shot : active) {
        const bool known = std::any_of(state.shots.begin(), state.shots.end(),
                                       [&](const Shot& s) { return s.serial == shot.serial; });
        if (known) continue;
        Shot mine{shot.serial, -1};
        if (Mix_Chunk* chunk = shot.clip ? ChunkFor(*shot.clip) : nullptr; chunk && (mine.channel = Acquire()) >= 0) {
            Mix_Volume(mine.channel, volume);
            Start(mine.channel, *shot.clip, chunk, false, gain);
        }
        state.shots.push_back(mine);
    }
    for (const Shot& shot : state.shots) {
        if (shot.channel < 0) continue;
        Mix_Volume(shot.channel, volume);
        SetGain(shot.channel, gain);
        if (paused && !IsPaused(shot.channel))
            Pause(shot.channel);
        else if (!paused && IsPaused(shot.channel))
            Resume(shot.channel);
    }
}

int SoundOutput::ClipChannelOf(const engine::AudioSource& source) const {
    auto it = sources.find(KeyOf(source));
    return it == sources.end() ? -1 : it->second.clipChannel;
}

int SoundOutput::OwnedChannels() const {
    return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const Channel& slot) { return slot.owned; }));
}

int SoundOutput::PlayingChannels() const {
    if (!open || suspended) return 0;
    int n = 0;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].owned && Mix_Playing(static_cast<int>(i)) && !slots[i].paused) ++n;
    return n;
}

} // namespace sdl
