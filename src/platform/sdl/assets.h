// Where the game's files are found at run time. The assets: "assets" beside the program, one
// to three folders above it (the build tree, its test programs), or in the working folder; on
// Android the "assets" folder inside the package. Every asset is read through SDL's file
// functions, the only ones that reach inside an Android package. The player's settings: the
// XDG data folder where there is one, else the folder SDL gives the app.
#pragma once
#include <optional>
#include <string>

namespace sdl {

// The one typeface of every text, shipped with the game (its licence beside it): no build has
// to rely on fonts installed on the machine.
inline constexpr const char* kDisplayFont = "fonts/DejaVuSans-Bold.ttf";

// The first of those folders that exists, or empty when none does.
std::string FindAssetDir();

// A file of the assets folder by its name inside it; empty when there is no folder.
std::string AssetPath(const std::string& assetDir, const std::string& name);

// Whether the asset at `path` can be read (a folder or an empty file cannot).
bool AssetExists(const std::string& path);
// The whole asset, or nothing when it cannot be read.
std::optional<std::string> ReadAsset(const std::string& path);

// The player's settings store by default; empty when the platform gives no folder for it (the
// settings then last until the game closes).
std::string PlayerSettingsPath();

} // namespace sdl
