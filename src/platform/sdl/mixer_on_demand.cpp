// SDL_mixer, loaded when the sound opens rather than when the process starts.
//
// The mixer needs some thirty libraries of its own (MIDI, tracker and compressed-audio decoders
// the game never uses); loading and binding them at the start cost about 2.5 ms of the first
// frame, 6 ms on two cores. The sound opens only after the first frame is on screen, so these
// stand-ins for the mixer's functions load it on the first call and pass every call on. Without
// the library, opening the sound fails with a message and the game plays silently; the other
// calls come only once the sound is open.
#if SP_MIXER_ON_DEMAND
#include <SDL.h>
#include <SDL_mixer.h>

namespace {

void* Mixer() {
    static void* const library = [] {
        void* found = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
        if (!found) found = SDL_LoadObject("libSDL2_mixer.so");
        return found;
    }();
    return library;
}

template <typename Function>
Function Find(const char* name) {
    void* library = Mixer();
    return library ? reinterpret_cast<Function>(SDL_LoadFunction(library, name)) : nullptr;
}

} // namespace

// Each stand-in looks its function up once; a missing one answers as a failed call would.
#define SP_MIXER_CALL(Result, Name, Parameters, Arguments, Failed)                  \
    extern "C" Result SDLCALL Name Parameters {                                     \
        static const auto real = Find<Result(SDLCALL*) Parameters>(#Name);          \
        if (!real) {                                                                \
            SDL_SetError("SDL_mixer is not available (%s)", #Name);                \
            return Failed;                                                          \
        }                                                                           \
        return real Arguments;                                                      \
    }

SP_MIXER_CALL(int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),
              (frequency, format, channels, chunksize), -1)
SP_MIXER_CALL(int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels), (frequency, format, channels), 0)
SP_MIXER_CALL(int, Mix_AllocateChannels, (int numchans), (numchans), 0)
SP_MIXER_CALL(Mix_Chunk*, Mix_LoadWAV_RW, (SDL_RWops * src, int freesrc), (src, freesrc), nullptr)
SP_MIXER_CALL(Mix_Chunk*, Mix_LoadWAV, (const char* file), (file), nullptr)
SP_MIXER_CALL(Mix_Chunk*, Mix_QuickLoad_RAW, (Uint8 * mem, Uint32 len), (mem, len), nullptr)
SP_MIXER_CALL(void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk), )
SP_MIXER_CALL(void, Mix_SetPostMix, (void(SDLCALL * mix_func)(void*, Uint8*, int), void* arg), (mix_func, arg), )
SP_MIXER_CALL(int, Mix_RegisterEffect, (int chan, Mix_EffectFunc_t f, Mix_EffectDone_t d, void* arg),
              (chan, f, d, arg), 0)
SP_MIXER_CALL(int, Mix_UnregisterAllEffects, (int channel), (channel), 0)
SP_MIXER_CALL(int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops), -1)
SP_MIXER_CALL(int, Mix_PlayChannelTimed, (int channel, Mix_Chunk* chunk, int loops, int ticks),
              (channel, chunk, loops, ticks), -1)
SP_MIXER_CALL(int, Mix_Volume, (int channel, int volume), (channel, volume), 0)
SP_MIXER_CALL(int, Mix_HaltChannel, (int channel), (channel), 0)
SP_MIXER_CALL(void, Mix_Pause, (int channel), (channel), )
SP_MIXER_CALL(void, Mix_Resume, (int channel), (channel), )
SP_MIXER_CALL(int, Mix_Paused, (int channel), (channel), 0)
SP_MIXER_CALL(int, Mix_Playing, (int channel), (channel), 0)
SP_MIXER_CALL(Mix_Chunk*, Mix_GetChunk, (int channel), (channel), nullptr)
SP_MIXER_CALL(void, Mix_CloseAudio, (void), (), )

#undef SP_MIXER_CALL
#endif
