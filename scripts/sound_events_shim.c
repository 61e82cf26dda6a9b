/* Loaded into the game with LD_PRELOAD by scripts/measure-sound. It sees the mixer however the
 * game reaches it: linked in (its Mix_ functions stand before the library's) or loaded on
 * demand (SDL_LoadFunction hands out ours for the mixer's names). It logs
 *   events.tsv   every start, pause, resume and halt of a channel, at the output sample where it
 *                takes effect (a change applies from the next buffer mixed; a post-mix hook
 *                counts the samples mixed so far), with the window's clock;
 *   levels.tsv   per 5 ms block and channel, the energy of the chunk's samples as they enter the
 *                channel and as the channel plays them (after the game's own effects: its fades,
 *                gains and ducking), so that what the mixer really plays can be told apart from
 *                what the clip holds;
 *   chunk_N.raw  a copy of each chunk played.
 * The game's post-mix hook, if it sets one, still runs first. Output goes to $SOUND_EVENTS_DIR.
 */
#define _GNU_SOURCE
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_CHANNELS 256
#define BLOCK 110 /* 5 ms at 22 050 Hz */

static volatile long long mixed_frames;
static volatile unsigned buffers;
static int frame_bytes = 2;
static void (*game_postmix)(void*, Uint8*, int);
static void* game_postmix_arg;
static FILE* events;
static FILE* levels;
static Mix_Chunk* seen[4096];
static int seen_count;
static int chunk_of_channel[MAX_CHANNELS];
static __thread int depth; /* the mixer's functions call each other: log the outermost only */

struct Tap {
    unsigned buffer;
    long long at;       /* the sample the next call of this buffer starts at */
    long long block;    /* the block being summed, -1 none */
    double played; /* the sum of squares over it */
    int n;
};
static struct Tap taps[MAX_CHANNELS][2]; /* [channel][0: as it enters, 1: as it is played] */
/* The entering energy of the last blocks, for the played tap to pair with (a call may span several). */
#define RING 64
static struct {
    long long block;
    double sum;
} entered[MAX_CHANNELS][RING];

static const char* out_dir(void) {
    const char* dir = getenv("SOUND_EVENTS_DIR");
    return dir ? dir : ".";
}

static FILE* open_out(const char* name) {
    char path[4096];
    snprintf(path, sizeof path, "%s/%s", out_dir(), name);
    return fopen(path, "w");
}

/* The mixer library itself, whichever way the game loaded it. */
static void* mixer(void) {
    static void* handle;
    if (!handle) handle = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!handle) handle = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW);
    if (!handle) handle = dlopen("libSDL2_mixer.so", RTLD_NOW);
    return handle;
}

static void* real(const char* name) {
    void* h = mixer();
    void* f = h ? dlsym(h, name) : NULL;
    if (!f) {
        fprintf(stderr, "sound_events_shim: no %s in the mixer\n", name);
        abort();
    }
    return f;
}

#define REAL(name)                    \
    static __typeof__(&name) name##_real; \
    if (!name##_real) name##_real = (__typeof__(&name))real(#name)

static void count_frames(void* arg, Uint8* stream, int len) {
    (void)arg;
    if (game_postmix) game_postmix(game_postmix_arg, stream, len);
    mixed_frames += len / frame_bytes;
    ++buffers;
}

static int chunk_id(Mix_Chunk* chunk) {
    for (int i = 0; i < seen_count; ++i)
        if (seen[i] == chunk) return i;
    if (seen_count == 4096 || !chunk) return -1;
    seen[seen_count] = chunk;
    char name[64];
    snprintf(name, sizeof name, "chunk_%d.raw", seen_count);
    FILE* f = open_out(name);
    if (f) {
        fwrite(chunk->abuf, 1, chunk->alen, f);
        fclose(f);
    }
    return seen_count++;
}

static void log_event(const char* op, int channel, Mix_Chunk* chunk) {
    if (!events && !(events = open_out("events.tsv"))) return;
    const int id = chunk ? chunk_id(chunk) : -1;
    if (channel >= 0 && channel < MAX_CHANNELS && chunk) chunk_of_channel[channel] = id;
    fprintf(events, "%lld\t%u\t%s\t%d\t%d\t%d\n", mixed_frames, SDL_GetTicks(), op, channel, id,
            chunk ? (int)(chunk->alen / frame_bytes) : 0);
    fflush(events);
}

static Mix_Chunk* chunk_on(int channel) {
    REAL(Mix_GetChunk);
    return Mix_GetChunk_real(channel);
}

/* Audio thread: one call of a channel's effects, `bytes` of 16-bit samples. */
static void tap(int channel, const Sint16* s, int bytes, int which) {
    if (channel < 0 || channel >= MAX_CHANNELS) return;
    struct Tap* t = &taps[channel][which];
    if (t->buffer != buffers || t->block < 0) {
        if (t->buffer != buffers) t->at = mixed_frames;
        t->buffer = buffers;
    }
    const int channels = frame_bytes / 2;
    const int frames = bytes / frame_bytes;
    if (!levels) levels = open_out("levels.tsv");
    for (int i = 0; i < frames; ++i) {
        const long long at = t->at + i;
        const long long block = at / BLOCK;
        if (block != t->block) {
            if (t->block >= 0 && t->n > 0 && levels && which == 1) {
                const long long b = t->block;
                const double raw = entered[channel][b % RING].block == b ? entered[channel][b % RING].sum : 0.0;
                fprintf(levels, "%lld\t%d\t%d\t%.1f\t%.1f\t%d\n", b, channel, chunk_of_channel[channel], raw,
                        t->played, t->n);
            }
            t->block = block;
            t->played = 0;
            t->n = 0;
        }
        double v = 0;
        for (int c = 0; c < channels; ++c) v += s[i * channels + c];
        v /= channels;
        if (which == 0) {
            if (entered[channel][block % RING].block != block) {
                entered[channel][block % RING].block = block;
                entered[channel][block % RING].sum = 0;
            }
            entered[channel][block % RING].sum += v * v;
        } else
            t->played += v * v;
        ++t->n;
    }
    t->at += frames;
}

static void tap_in(int chan, void* stream, int len, void* udata) {
    (void)udata;
    tap(chan, (const Sint16*)stream, len, 0);
}

static void tap_out(int chan, void* stream, int len, void* udata) {
    (void)udata;
    tap(chan, (const Sint16*)stream, len, 1);
}

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    REAL(Mix_OpenAudio);
    const int result = Mix_OpenAudio_real(frequency, format, channels, chunksize);
    if (result == 0) {
        REAL(Mix_QuerySpec);
        REAL(Mix_SetPostMix);
        int f = 0, c = 0;
        Uint16 fmt = 0;
        Mix_QuerySpec_real(&f, &fmt, &c);
        frame_bytes = c * (int)(SDL_AUDIO_BITSIZE(fmt) / 8);
        Mix_SetPostMix_real(count_frames, NULL);
        log_event("open", f, NULL);
    }
    return result;
}

void Mix_SetPostMix(void (*mix_func)(void*, Uint8*, int), void* arg) {
    /* Our counter stays the mixer's hook and calls the game's. */
    game_postmix_arg = arg;
    game_postmix = mix_func;
}

/* The game's effect goes between our two taps. */
int Mix_RegisterEffect(int chan, Mix_EffectFunc_t f, Mix_EffectDone_t d, void* arg) {
    REAL(Mix_RegisterEffect);
    if (f == tap_in || f == tap_out) return Mix_RegisterEffect_real(chan, f, d, arg);
    Mix_RegisterEffect_real(chan, tap_in, NULL, NULL);
    const int result = Mix_RegisterEffect_real(chan, f, d, arg);
    Mix_RegisterEffect_real(chan, tap_out, NULL, NULL);
    return result;
}

int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
    REAL(Mix_PlayChannelTimed);
    ++depth;
    const int result = Mix_PlayChannelTimed_real(channel, chunk, loops, ticks);
    if (--depth == 0) log_event(loops ? "loop" : "play", result, chunk);
    return result;
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    REAL(Mix_PlayChannel);
    ++depth;
    const int result = Mix_PlayChannel_real(channel, chunk, loops);
    if (--depth == 0) log_event(loops ? "loop" : "play", result, chunk);
    return result;
}

void Mix_Pause(int channel) {
    REAL(Mix_Pause);
    ++depth;
    Mix_Pause_real(channel);
    if (--depth == 0) log_event("pause", channel, channel >= 0 ? chunk_on(channel) : NULL);
}

void Mix_Resume(int channel) {
    REAL(Mix_Resume);
    ++depth;
    Mix_Resume_real(channel);
    if (--depth == 0) log_event("resume", channel, channel >= 0 ? chunk_on(channel) : NULL);
}

int Mix_HaltChannel(int channel) {
    REAL(Mix_HaltChannel);
    REAL(Mix_Playing);
    const int playing = channel >= 0 ? Mix_Playing_real(channel) : 1;
    Mix_Chunk* chunk = channel >= 0 ? chunk_on(channel) : NULL;
    ++depth;
    const int result = Mix_HaltChannel_real(channel);
    if (--depth == 0 && playing) log_event("halt", channel, chunk);
    return result;
}

/* The on-demand route: the game asks SDL for each of the mixer's functions by name. */
void* SDL_LoadFunction(void* handle, const char* name) {
    static void* (*load)(void*, const char*);
    if (!load) load = (void* (*)(void*, const char*))dlsym(RTLD_NEXT, "SDL_LoadFunction");
    static const struct {
        const char* name;
        void* ours;
    } kOurs[] = {
        {"Mix_OpenAudio", (void*)Mix_OpenAudio},       {"Mix_SetPostMix", (void*)Mix_SetPostMix},
        {"Mix_RegisterEffect", (void*)Mix_RegisterEffect}, {"Mix_PlayChannelTimed", (void*)Mix_PlayChannelTimed},
        {"Mix_PlayChannel", (void*)Mix_PlayChannel},   {"Mix_Pause", (void*)Mix_Pause},
        {"Mix_Resume", (void*)Mix_Resume},             {"Mix_HaltChannel", (void*)Mix_HaltChannel},
    };
    if (name)
        for (size_t i = 0; i < sizeof kOurs / sizeof kOurs[0]; ++i)
            if (strcmp(name, kOurs[i].name) == 0 && load(handle, name)) return kOurs[i].ours;
    return load(handle, name);
}
