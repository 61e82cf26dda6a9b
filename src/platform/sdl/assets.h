// Where the game's pictures and sounds are found at run time: "assets" beside the program, one
// to three folders above it (the build tree, its test programs), or in the working folder.
#pragma once
#include <string>

namespace sdl {

// The one typeface of every text, shipped with the game (its licence beside it): no build has
// to rely on fonts installed on the machine.
inline constexpr const char* kDisplayFont = "fonts/DejaVuSans-Bold.ttf";

// The first of those folders that exists, or empty when none does.
std::string FindAssetDir();

// A file of the assets folder by its name inside it; empty when there is no folder.
std::string AssetPath(const std::string& assetDir, const std::string& name);

} // namespace sdl
