// Reading assets through SDL's file functions: what counts as an asset, what is read, and the
// repository's own folder with the display font found from the test program.
#include "platform/sdl/assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test asks about assets by path: the first against files written to a scratch folder that
// lasts as long as the test, the second against the folder FindAssetDir reports.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("sp_assets_test_" + std::to_string(getpid()));
    // Creating the nested directory makes the scratch folder too, and leaves a directory whose
    // name looks like an asset's.
    Folder() { fs::create_directories(path / "folder.svg"); }
    ~Folder() {
        // With an error code remove_all reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(path / name, std::ios::binary) << text;
        return (path / name).string();
    }
};

TEST(Assets, AreWhatCanBeReadWhole) {
    Folder dir;
    const std::string big(100000, 'x');  // more than one read's worth
    struct Case {
        const char* name;
        std::string path;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"a file", dir.Write("ant.svg", "<svg/>"), "<svg/>"},
        {"a big file", dir.Write("big.svg", big), big},
        {"an empty file", dir.Write("empty.svg", ""), std::nullopt},
        {"a folder of that name", (dir.path / "folder.svg").string(), std::nullopt},
        {"no such file", (dir.path / "missing.svg").string(), std::nullopt},
        {"no path", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty file must count as absent, just as reading it gives nullopt rather than an
        // empty string.
        EXPECT_EQ(sdl::AssetExists(c.path), c.text.has_value());
        EXPECT_EQ(sdl::ReadAsset(c.path), c.text);
    }
}

TEST(Assets, TheDisplayFontShipsInTheAssetsFolder) {
    const std::string dir = sdl::FindAssetDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_TRUE(sdl::AssetExists(sdl::AssetPath(dir, sdl::kDisplayFont)));
    // With no folder the result stays empty, not a bare file name or a path from the root.
    EXPECT_EQ(sdl::AssetPath("", sdl::kDisplayFont), "");
}

} // namespace
