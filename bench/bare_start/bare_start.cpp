// The least an SDL program does before its first frame: start SDL's video, open a window,
// make a renderer, clear and present. What the game's first frame is compared with
// (bench/first_start.py): it prints the moment it presented on the monotonic clock, as
// `sneakypuff play --bench-frames` does.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    const int w = argc > 2 ? std::atoi(argv[1]) : 1920, h = argc > 2 ? std::atoi(argv[2]) : 1080;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "bare_start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 24, 24, 30, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::printf("first frame presented (monotonic %.6f s)\n", static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9);
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
