// The window's soak (`play --soak`) on fixed steps: a synthetic player's fingers, keys and focus
// changes go through the window's own input, across the menu and the levels, and every rule of
// the random players holds.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(Soak, ASyntheticPlayerPlaysTheWindowAndEveryRuleHolds) {
    const TempDir temp("sp_soak");
    const fs::path& dir = temp.path;
    const char* fromCtest = std::getenv("SP_SNEAKYPUFF");
    const std::string program = fromCtest ? fromCtest : std::string(SP_BINARY_DIR) + "/sneakypuff";
    const std::string report = (dir / "report.txt").string();
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy '" +
                                program + "' play --soak 15 --frames 1000000 --seed 6 --prefs '" +
                                (dir / "prefs.db").string() + "' >'" + report + "' 2>/dev/null";
    const int rc = std::system(command.c_str());
    std::stringstream text;
    text << std::ifstream(report).rdbuf();
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 0) << text.str();
    EXPECT_NE(text.str().find("soak: every rule held"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("900 frames, 15 s of play, in a 1920 x 1080 window"), std::string::npos) << text.str();
    // It left the menu for a level through the window's own input.
    EXPECT_NE(text.str().find("Level"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("hold a control"), std::string::npos) << text.str();
    // 15 s: no sample at a minute to tell of.
    EXPECT_EQ(text.str().find("after a minute"), std::string::npos) << text.str();
    // Every scene's first frame took input (keys reach its controls before they have started).
    const size_t firsts = text.str().find(" of them in a scene's first frame");
    ASSERT_NE(firsts, std::string::npos) << text.str();
    const size_t number = text.str().find_last_of(' ', firsts - 1) + 1;
    EXPECT_GT(std::stoi(text.str().substr(number, firsts - number)), 1) << text.str();
}

} // namespace
