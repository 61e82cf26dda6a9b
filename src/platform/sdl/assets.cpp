// The search for the assets folder, reading assets, and the settings' default place.
#include "platform/sdl/assets.h"

#include <SDL.h>

#include <filesystem>
#include <vector>

#include "engine/settings_store.h"

namespace sdl {

std::string FindAssetDir() {
#if defined(__ANDROID__)
    // The package's assets have no file system path: SDL opens relative names inside it.
    return AssetExists(AssetPath("assets", kDisplayFont)) ? "assets" : "";
#endif
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    if (char* base = SDL_GetBasePath()) {
        fs::path b(base);
        SDL_free(base);
        // Beside the program, or up to three folders above it: build/<preset>/ and the test
        // programs one level further down both find the repository's own.
        candidates = {b / "assets", b / ".." / "assets", b / ".." / ".." / "assets", b / ".." / ".." / ".." / "assets"};
    }
    candidates.emplace_back("assets");
    std::error_code ec;
    for (const auto& c : candidates)
        if (fs::is_directory(c, ec)) return fs::weakly_canonical(c, ec).string();
    return {};
}

std::string AssetPath(const std::string& assetDir, const std::string& name) {
    if (assetDir.empty()) return {};
    return (std::filesystem::path(assetDir) / name).string();
}

bool AssetExists(const std::string& path) {
    SDL_RWops* rw = path.empty() ? nullptr : SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    char first;
    const bool readable = SDL_RWread(rw, &first, 1, 1) == 1;  // a folder opens, but reads nothing
    SDL_RWclose(rw);
    return readable;
}

std::optional<std::string> ReadAsset(const std::string& path) {
    SDL_RWops* rw = path.empty() ? nullptr : SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string text;
    char chunk[16384];
    size_t n;
    // Read to the end rather than by SDL_RWsize: not every stream knows its size.
    while ((n = SDL_RWread(rw, chunk, 1, sizeof chunk)) > 0) text.append(chunk, n);
    SDL_RWclose(rw);
    if (text.empty()) return std::nullopt;
    return text;
}

std::string PlayerSettingsPath() {
#if defined(__linux__) && !defined(__ANDROID__)
    // A desktop with XDG folders: the engine's own rule, the same as the headless runs use.
    if (std::string xdg = engine::DefaultSettingsPath(); !xdg.empty()) return xdg;
#endif
    // Android (the app's internal storage), and desktops of other kinds.
    char* folder = SDL_GetPrefPath("", "sneakypuff");
    if (!folder) return {};
    std::string path = std::string(folder) + "settings.db";
    SDL_free(folder);
    return path;
}

} // namespace sdl
