/* Loaded into the game with LD_PRELOAD by scripts/measure-sound: logs every start, pause,
 * resume and halt of an SDL_mixer channel with the index of the output sample where it takes
 * effect (SDL_mixer applies a change from the next buffer it mixes, and a post-mix hook counts
 * the samples mixed so far), and keeps a copy of each chunk played. The game's own post-mix
 * hook, if it sets one, still runs first. Output: $SOUND_EVENTS_DIR/events.tsv and chunk_N.raw.
 */
#define _GNU_SOURCE
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

static volatile long long mixed_frames;
static int frame_bytes = 2;
static void (*game_postmix)(void*, Uint8*, int);
static void* game_postmix_arg;
static FILE* events;
static Mix_Chunk* seen[4096];
static int seen_count;

static void count_frames(void* arg, Uint8* stream, int len) {
    (void)arg;
    if (game_postmix) game_postmix(game_postmix_arg, stream, len);
    mixed_frames += len / frame_bytes;
}

static void* real(const char* name) { return dlsym(RTLD_NEXT, name); }

static int chunk_id(Mix_Chunk* chunk) {
    for (int i = 0; i < seen_count; ++i)
        if (seen[i] == chunk) return i;
    if (seen_count == 4096 || !chunk) return -1;
    seen[seen_count] = chunk;
    const char* dir = getenv("SOUND_EVENTS_DIR");
    char path[4096];
    snprintf(path, sizeof path, "%s/chunk_%d.raw", dir ? dir : ".", seen_count);
    FILE* f = fopen(path, "wb");
    if (f) {
        fwrite(chunk->abuf, 1, chunk->alen, f);
        fclose(f);
    }
    return seen_count++;
}

static void log_event(const char* op, int channel, Mix_Chunk* chunk) {
    if (!events) {
        const char* dir = getenv("SOUND_EVENTS_DIR");
        char path[4096];
        snprintf(path, sizeof path, "%s/events.tsv", dir ? dir : ".");
        events = fopen(path, "w");
        if (!events) return;
    }
    const int id = chunk ? chunk_id(chunk) : -1;
    fprintf(events, "%lld\t%u\t%s\t%d\t%d\t%d\n", mixed_frames, SDL_GetTicks(), op, channel, id,
            chunk ? (int)(chunk->alen / frame_bytes) : 0);
    fflush(events);
}

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    int (*open)(int, Uint16, int, int) = real("Mix_OpenAudio");
    const int result = open(frequency, format, channels, chunksize);
    if (result == 0) {
        int f = 0, c = 0;
        Uint16 fmt = 0;
        Mix_QuerySpec(&f, &fmt, &c);
        frame_bytes = c * (int)(SDL_AUDIO_BITSIZE(fmt) / 8);
        void (*set)(void (*)(void*, Uint8*, int), void*) = real("Mix_SetPostMix");
        set(count_frames, NULL);
        log_event("open", f, NULL);
    }
    return result;
}

void Mix_SetPostMix(void (*mix_func)(void*, Uint8*, int), void* arg) {
    /* Our counter stays the mixer's hook and calls the game's. */
    game_postmix_arg = arg;
    game_postmix = mix_func;
}

int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
    int (*play)(int, Mix_Chunk*, int, int) = real("Mix_PlayChannelTimed");
    const int result = play(channel, chunk, loops, ticks);
    log_event(loops ? "loop" : "play", result, chunk);
    return result;
}

void Mix_Pause(int channel) {
    void (*pause)(int) = real("Mix_Pause");
    pause(channel);
    log_event("pause", channel, Mix_GetChunk(channel));
}

void Mix_Resume(int channel) {
    void (*resume)(int) = real("Mix_Resume");
    resume(channel);
    log_event("resume", channel, Mix_GetChunk(channel));
}

int Mix_HaltChannel(int channel) {
    const int playing = channel >= 0 ? Mix_Playing(channel) : 1;
    int (*halt)(int) = real("Mix_HaltChannel");
    const int result = halt(channel);
    if (playing) log_event("halt", channel, channel >= 0 ? Mix_GetChunk(channel) : NULL);
    return result;
}
