// The search for the assets folder.
#include "platform/sdl/assets.h"

#include <SDL.h>

#include <filesystem>
#include <vector>

namespace sdl {

std::string FindAssetDir() {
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

} // namespace sdl
