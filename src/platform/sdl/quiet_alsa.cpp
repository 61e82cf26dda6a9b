// The ALSA library is reached through the dynamic loader, as SDL itself reaches it: the game
// builds and runs where it is absent, and the handler set here is the one SDL's copy uses.
#include "platform/sdl/quiet_alsa.h"

#if defined(__EMSCRIPTEN__)
// A page has no ALSA, nor a dynamic loader to look for it with.
void sdl::QuietAlsa() {}
#else
#include <dlfcn.h>

namespace sdl {
namespace {

void Silent(const char*, int, const char*, int, const char*, ...) {}

using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetHandler = int (*)(Handler);

} // namespace

void QuietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    // Kept loaded for the process: the handler must outlive every later use of the library.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&Silent);
}

} // namespace sdl
#endif
