// A bare SDL2 page: a window, a renderer, clear and present each animation frame. The yardstick
// for the game page's first frame (scripts/web-figures loads both in one run).
#include <SDL.h>
#include <emscripten.h>

namespace {
SDL_Renderer* renderer = nullptr;
bool presented = false;

void Frame() {
    SDL_SetRenderDrawColor(renderer, 24, 24, 30, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (!presented) {
        presented = true;
        EM_ASM({ window.spFirstFrame = performance.now(); });
    }
}
} // namespace

int main() {
    // Its steps, as the game's page marks its own (scripts/web-figures times them).
    EM_ASM({ performance.mark('sp:main'); });
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 915, 412,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return 1;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) return 1;
    EM_ASM({ performance.mark('sp:opened'); });
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
