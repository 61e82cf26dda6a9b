// Following the engine's sound state with the mixer. The engine's state is the truth (its
// positions drive the rules); the mixer only has to start, pause and stop in step with it.
#include "platform/sdl/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "audio/clips.h"
#include "engine/front_end_hints.h"
#include "engine/log.h"
#include "platform/sdl/assets.h"
#include "platform/sdl/tone.h"

namespace sdl {
namespace {
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;
constexpr size_t kLevelBusFrames = 8192;  // more than any buffer the mixer mixes at once
// A page built without threads makes the clips ahead one per frame instead.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kMakerThread = false;
#else
constexpr bool kMakerThread = true;
#endif

uint64_t KeyOf(const engine::Component& c) {
    const auto id = c.LivenessId();
    return (static_cast<uint64_t>(id.slot) << 32) | id.generation;
}

// Our sound of a clip in the device's layout, fitted to the engine's length of it.
std::vector<int16_t> MadeFor(const std::string& name, float length, int frequency, int channels) {
    const auto frames = static_cast<size_t>(std::llround(static_cast<double>(length) * frequency));
    std::vector<int16_t> made = audio::Synthesize(name);
    if (frequency == audio::kSampleRate && channels == 1 && made.size() == frames) return made;
    return audio::ForDevice(made, frequency, channels, frames);
}

} // namespace

SoundOutput::SoundOutput(std::string dir) : assetDir(dir.empty() ? FindAssetDir() : std::move(dir)) {}

SoundOutput::~SoundOutput() {
    StopMaking();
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
    leveller = std::make_unique<audio::Leveller>(frequency);
    levelSum.assign(kLevelBusFrames, 0.0f);
    bus.sum = levelSum.data();
    bus.frames = levelSum.size();
    Mix_SetPostMix(LimitOutput, this);
    return true;
}

bool SoundOutput::Muted() {
    const auto& muted = engine::GameFrontEnd().muted;
    return muted && muted();
}

int SoundOutput::Acquire() {
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].owned && !slots[i].dying && !slots[i].ringing && !Mix_Playing(static_cast<int>(i))) {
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
                                                      out->channels, out->frequency, out->duckTarget.load(), &out->bus);
}

// Audio thread: the whole mix on its way to the device. The leveller hears this buffer's
// levelled channels and sets their gain for the next.
void SoundOutput::LimitOutput(void* self, Uint8* stream, int bytes) {
    auto* out = static_cast<SoundOutput*>(self);
    const auto frames = static_cast<size_t>(bytes / (out->channels * 2));
    const size_t heard = std::min(frames, out->levelSum.size());
    out->leveller->Measure(out->levelSum.data(), heard);
    std::fill(out->levelSum.begin(), out->levelSum.begin() + static_cast<std::ptrdiff_t>(heard), 0.0f);
    ++out->bus.buffer;
    out->bus.gain = out->leveller->Gain();
    auto* samples = reinterpret_cast<int16_t*>(stream);
    out->limiter->Process(samples, frames);
    out->outputFade.Process(samples, frames, out->channels, out->frequency);
}

void SoundOutput::Start(int channel, const std::string& clip, Mix_Chunk* chunk, bool loop, float gain) {
    const auto c = static_cast<size_t>(channel);
    Channel& slot = slots[c];
    slot.kind = audio::KindOf(clip);
    slot.clip = clip;
    slot.gain = gain;
    // A finished channel has lost its effects; ours goes on before the first buffer is mixed.
    Mix_UnregisterAllEffects(channel);
    shapes[c].Start(gain * audio::GainOf(slot.kind), audio::DucksUnder(slot.kind), audio::Levelled(clip));
    Mix_RegisterEffect(channel, ShapeChannel, nullptr, this);
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    slot.paused = false;
    slot.mixerPaused = false;
}

void SoundOutput::SetGain(int channel, float gain) {
    const auto c = static_cast<size_t>(channel);
    slots[c].gain = gain;
    shapes[c].SetGain(gain * audio::GainOf(slots[c].kind));
}

void SoundOutput::LetRing(int channel) {
    Channel& slot = slots[static_cast<size_t>(channel)];
    slot.owned = false;
    slot.paused = false;
    slot.ringing = true;
}

// The clip fades out as ever; its tail, a clip of its own, rises in its place and rings out.
void SoundOutput::EndInItsTail(int channel) {
    const auto c = static_cast<size_t>(channel);
    if (c >= slots.size() || slots[c].paused || slots[c].mixerPaused || shapes[c].Closed()) return;
    if (!Mix_Playing(channel)) return;
    const std::string tail = audio::TailOf(slots[c].clip);
    if (tail.empty()) return;
    Mix_Chunk* chunk = ChunkFor(tail, audio::ClipLength(tail));
    const int free = chunk ? Acquire() : -1;
    if (free < 0) return;
    Mix_Volume(free, Mix_Volume(channel, -1));
    Start(free, tail, chunk, false, slots[c].gain);
    LetRing(free);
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
        } else if (slot.ringing) {
            if (Mix_Playing(ch))
                fading = true;
            else
                slot.ringing = false;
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
    // The system may stop the app as soon as it is told: a short wait for the fade, no more.
    outputFade.Close();
    const Uint32 until = SDL_GetTicks() + static_cast<Uint32>(audio::kOutputFadeSeconds * 1000) + 25;
    while (!outputFade.Silent() && SDL_GetTicks() < until) SDL_Delay(1);
    Mix_Pause(-1);
}

void SoundOutput::Unsuspend() {
    if (!suspended) return;
    suspended = false;
    outputFade.Open();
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
    // What rang on belongs to the scene that goes.
    for (size_t c = 0; c < slots.size(); ++c)
        if (slots[c].ringing) {
            slots[c].ringing = false;
            slots[c].owned = true;
            int channel = static_cast<int>(c);
            Release(channel);
        }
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
    StopMaking();
    expected.clear();
    if (!open) return;
    StopAll();
    FreeChunks();
}

// Only noted here: the first scene is expected before the window's first frame, which must
// not wait for any of this.
void SoundOutput::Expect(const std::vector<engine::AudioClip*>& clips) {
    StopMaking();
    expected.clear();
    for (const engine::AudioClip* clip : clips)
        if (clip) expected.emplace_back(clip->name, clip->length);
    sorted = false;
}

// What is to be made: every clip of ours the mixer may play for the expected ones (their takes
// and tails too), but for those an asset stands in for, most urgent first.
void SoundOutput::SortExpected() {
    if (sorted) return;
    sorted = true;
    std::vector<std::pair<std::string, float>> all;
    for (const auto& [clip, clipLength] : expected) {
        for (const std::string& name : audio::PlayedFor(clip)) {
            if (!audio::Knows(name)) continue;
            const bool asset = !assetDir.empty() && (AssetExists(AssetPath(assetDir, name + ".wav")) ||
                                                     AssetExists(AssetPath(assetDir, name + ".ogg")));
            const bool known = std::any_of(all.begin(), all.end(), [&](const auto& e) { return e.first == name; });
            if (!asset && !known) all.emplace_back(name, name == clip ? clipLength : audio::ClipLength(name));
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return audio::MakingOrderOf(a.first) < audio::MakingOrderOf(b.first); });
    expected = std::move(all);
}

void SoundOutput::StartMaking() {
    if (making || expected.empty()) return;
    SortExpected();
    making = std::make_shared<Making>();
    for (const auto& item : expected)
        if (!ChunkNamed(item.first)) making->todo.push_back(item);  // not the loop the scene already plays
    if (!kMakerThread) return;
    maker = std::thread([job = making, frequency = frequency, channels = channels] {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
        // Behind the game's own thread on a single core: play first, then these.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
        for (const auto& [name, length] : job->todo) {
            if (job->cancel.load()) return;
            ChunkEntry entry;
            entry.length = length;
            entry.pcm = MadeFor(name, length, frequency, channels);
            std::lock_guard<std::mutex> lock(job->guard);
            job->done.emplace_back(name, std::move(entry));
        }
    });
}

void SoundOutput::StopMaking() {
    if (making) making->cancel.store(true);
    if (maker.joinable()) maker.join();
    making.reset();
}

// The made clips become the mixer's (on the game's thread, as every chunk).
void SoundOutput::CollectMade() {
    if (!making) return;
    if (!kMakerThread && making->next < making->todo.size()) {
        const auto& [name, length] = making->todo[making->next++];
        ChunkEntry entry;
        entry.length = length;
        entry.pcm = MadeFor(name, length, frequency, channels);
        making->done.emplace_back(name, std::move(entry));
    }
    std::vector<std::pair<std::string, ChunkEntry>> done;
    {
        std::lock_guard<std::mutex> lock(making->guard);
        done.swap(making->done);
    }
    for (auto& [name, made] : done) {
        ChunkEntry& entry = chunks[name];
        if (entry.chunk || made.pcm.empty()) continue;  // made on demand meanwhile
        entry.length = made.length;
        entry.pcm = std::move(made.pcm);
        entry.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry.pcm.data()),
                                        static_cast<Uint32>(entry.pcm.size() * sizeof(int16_t)));
    }
}

bool SoundOutput::Prepared() const {
    return (sorted || expected.empty()) && std::all_of(expected.begin(), expected.end(), [&](const auto& e) {
        auto it = chunks.find(e.first);
        return it != chunks.end() && it->second.chunk;
    });
}

void SoundOutput::WaitUntilPrepared() {
    if (!open) return;
    StartMaking();
    if (maker.joinable()) maker.join();
    while (making && !kMakerThread && making->next < making->todo.size()) CollectMade();
    CollectMade();
}

Mix_Chunk* SoundOutput::ChunkFor(const std::string& name, float length) {
    auto found = chunks.find(name);
    if (found == chunks.end() || !found->second.chunk) {
        CollectMade();
        found = chunks.find(name);
    }
    ChunkEntry& entry = found != chunks.end() ? found->second : chunks[name];
    if (entry.chunk && entry.length == length) return entry.chunk;
    if (entry.chunk) {
        // Only a clip whose length changed gets here; stop whoever plays the old copy.
        for (int ch = 0; ch < static_cast<int>(slots.size()); ++ch)
            if (Mix_GetChunk(ch) == entry.chunk) Mix_HaltChannel(ch);
        Mix_FreeChunk(entry.chunk);
    }
    entry.chunk = nullptr;
    entry.pcm.clear();
    entry.length = length;
    if (!assetDir.empty()) {
        for (const char* ext : {".wav", ".ogg"}) {
            const std::string p = AssetPath(assetDir, name + ext);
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
        // Kept while the scene lasts: a whole session of scenes would otherwise keep every
        // voice line and loop it ever played (10 MiB). Most were made ahead; one that was not
        // is made here, now.
        if (audio::Knows(name)) {
            entry.pcm = MadeFor(name, length, frequency, channels);
            ++madeOnDemand;
        } else {
            entry.pcm = PlaceholderPcm(name, length, frequency, channels);
        }
        if (!entry.pcm.empty())
            entry.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry.pcm.data()),
                                            static_cast<Uint32>(entry.pcm.size() * sizeof(int16_t)));
    }
    return entry.chunk;
}

Mix_Chunk* SoundOutput::ChunkOf(const engine::AudioClip* clip) const { return clip ? ChunkNamed(clip->name) : nullptr; }

Mix_Chunk* SoundOutput::ChunkNamed(const std::string& name) const {
    auto it = chunks.find(name);
    return it == chunks.end() ? nullptr : it->second.chunk;
}

void SoundOutput::Sync(engine::Engine& engine) {
    // In the background nothing may sound; what changed meanwhile is followed on the way back.
    if (!open || suspended) return;
    ++frame;
    Finish();
    CollectMade();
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
    bool ducking = false;
    for (size_t c = 0; c < slots.size(); ++c) {
        const Channel& slot = slots[c];
        if (!slot.owned && !slot.ringing) continue;
        ducking = ducking || (!slot.paused && audio::Ducks(slot.kind) && Mix_Playing(static_cast<int>(c)));
    }
    // What ducks under others gives way while one of those sounds.
    duckTarget.store(ducking ? audio::kDuckGain : 1.0f);
    // After the sources: a clip they need now comes before those made for later.
    StartMaking();
}

void SoundOutput::Follow(engine::AudioSource& source, SourceState& state, int volume, float gain) {
    const bool paused = source.isPaused();

    // The clip.
    if (source.clipPlaying() && source.clip) {
        // A new clip on a paused channel is not played by resuming it: the channel would go
        // on with the old clip.
        if (source.playSerial() != state.serial || state.clipChannel < 0 || source.clip != state.clip) {
            // The new clip starts before the old one fades: a clip change is a cross-fade,
            // never a gap.
            int old = state.clipChannel;
            state.serial = source.playSerial();
            state.clip = source.clip;
            state.clipChannel = -1;
            if (Mix_Chunk* chunk = ChunkFor(*source.clip); chunk && (state.clipChannel = Acquire()) >= 0) {
                Mix_Volume(state.clipChannel, volume);
                Start(state.clipChannel, source.clip->name, chunk, source.loop, gain);
            }
            Release(old);
        } else if (IsPaused(state.clipChannel)) {
            Resume(state.clipChannel);
        } else if (!Mix_Playing(state.clipChannel) && source.loop) {
            // Looping switched on after the start: the mixer's copy ended, the engine's goes on.
            if (Mix_Chunk* chunk = ChunkFor(*source.clip)) Start(state.clipChannel, source.clip->name, chunk, true, gain);
        }
    } else if (paused && state.clipChannel >= 0 && source.playSerial() == state.serial) {
        if (!IsPaused(state.clipChannel)) EndInItsTail(state.clipChannel);
        Pause(state.clipChannel);
    } else {
        if (state.clipChannel >= 0) EndInItsTail(state.clipChannel);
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
        // A sting is short and carries the news: one its source's stop would cut (the remark
        // that follows it stops the source) plays out over the remark instead.
        const int ch = it->channel;
        if (ch >= 0 && audio::KindOf(slots[static_cast<size_t>(ch)].clip) == audio::Kind::Sting && !IsPaused(ch) &&
            Mix_Playing(ch))
            LetRing(ch);
        else
            Release(it->channel);
        it = state.shots.erase(it);
    }
    for (const auto& shot : active) {
        const bool known = std::any_of(state.shots.begin(), state.shots.end(),
                                       [&](const Shot& s) { return s.serial == shot.serial; });
        if (known) continue;
        Shot mine{shot.serial, -1};
        // A clip with several takes plays them in turn.
        std::string name = shot.clip ? shot.clip->name : std::string();
        float length = shot.clip ? shot.clip->length : 0;
        if (const int n = audio::TakesOf(name); n > 1) {
            const std::string take = audio::TakeName(name, static_cast<int>(takes++ % static_cast<uint32_t>(n)));
            if (take != name) {
                name = take;
                length = audio::ClipLength(take);
            }
        }
        if (Mix_Chunk* chunk = shot.clip ? ChunkFor(name, length) : nullptr; chunk && (mine.channel = Acquire()) >= 0) {
            Mix_Volume(mine.channel, volume);
            Start(mine.channel, name, chunk, false, gain);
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
