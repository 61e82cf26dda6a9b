// Where the game's pictures and sounds are found at run time: "assets" beside the program, one
// to three folders above it (the build tree, its test programs), or in the working folder.
#pragma once
#include <string>

namespace sdl {

// The first of those folders that exists, or empty when none does.
std::string FindAssetDir();

} // namespace sdl
