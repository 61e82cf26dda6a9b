// Pictures kept on disk come back exactly; a file that is damaged, cut short, made for
// another size, implausible or no regular file is dropped, never trusted; a folder that cannot be written is said once; the
// folder stays under its limit; and the window's second start reads its first pictures back
// and shows the very same frame.
#include "platform/sdl/picture_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "engine/log.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/window_app.h"
#include "platform/sdl/shot.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A picture with flat parts and a ragged one, as vector art has.
std::vector<uint32_t> Picture(int w, int h) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y) * w + x] = x < w / 2 ? 0xFF336699u : 0x01000000u * static_cast<uint32_t>((x * 7 + y * 13) % 256);
    return px;
}

TEST(PictureCache, APictureKeptComesBackExactlyAndOnlyForItsKeyAndSize) {
    TempDir dir("sp_pic_cache");
    sdl::PictureCache cache((dir.path / "pictures").string());
    const std::vector<uint32_t> px = Picture(37, 11);
    cache.Write(7, 37, 11, px.data(), 37 * 4, true);
    std::vector<uint32_t> back(37 * 11, 0);
    bool opaque = false;
    ASSERT_TRUE(cache.Read(7, 37, 11, back.data(), 37 * 4, opaque));
    EXPECT_EQ(back, px);
    EXPECT_TRUE(opaque);
    // Into rows wider than the picture (a texture's pitch).
    std::vector<uint32_t> wide(40 * 11, 0xDEADBEEFu);
    ASSERT_TRUE(cache.Read(7, 37, 11, wide.data(), 40 * 4, opaque));
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(wide[static_cast<size_t>(y) * 40 + x], x < 37 ? px[static_cast<size_t>(y) * 37 + x] : 0xDEADBEEFu);
    EXPECT_FALSE(cache.Read(8, 37, 11, back.data(), 37 * 4, opaque)) << "another key";
    EXPECT_FALSE(cache.Read(7, 36, 11, back.data(), 36 * 4, opaque)) << "another size";
    // The key tells the pictures apart by every part of it.
    const uint64_t key = sdl::PictureKey(sdl::TextHash("<svg/>"), 100, 50, 0, 0, 100, 50);
    EXPECT_NE(key, sdl::PictureKey(sdl::TextHash("<svg />"), 100, 50, 0, 0, 100, 50));
    EXPECT_NE(key, sdl::PictureKey(sdl::TextHash("<svg/>"), 100, 50, 0, 1, 100, 49));
    EXPECT_NE(key, sdl::PictureKey(sdl::TextHash("<svg/>"), 50, 100, 0, 0, 50, 100));
}

// A cache holding one picture, and its file's path and bytes.
struct OneKept {
    TempDir dir;
    std::string folder = (dir.path / "pictures").string();
    sdl::PictureCache cache{folder};
    std::vector<uint32_t> px;
    std::string file, good;
    OneKept(const char* name, int w, int h) : dir(name), px(Picture(w, h)) {
        cache.Write(1, w, h, px.data(), w * 4, false);
        for (const auto& e : fs::directory_iterator(folder)) file = e.path().string();
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Where the runs begin.
    size_t HeaderSize() const {
        uint32_t runs = 0;
        std::memcpy(&runs, good.data() + 20, 4);
        return good.size() - 8ull * runs;
    }
};

// Each damage sealed again as a write would: what the runs say is checked behind the seal too.
TEST(PictureCache, AFileThatDoesNotReadBackExactlyIsIgnored) {
    OneKept kept("sp_pic_damaged", 20, 10);
    auto& [dir, folder, cache, px, file, good] = kept;
    ASSERT_FALSE(file.empty());
    const size_t run = kept.HeaderSize();  // the first run's count
    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
    };
    const Case cases[] = {
        {"cut short", [](std::string s) { return s.substr(0, s.size() - 3); }},
        {"empty", [](std::string) { return std::string(); }},
        {"another format", [](std::string s) { return s.replace(5, 1, 1, '9'); }},
        {"a run too long", [&](std::string s) { return s.replace(run, 1, 1, '\x7f'); }},
        {"a run of nothing", [&](std::string s) { return s.replace(run, 4, 4, '\0'); }},
        {"runs that end early", [&](std::string s) { return s.replace(run, 1, 1, static_cast<char>(s.at(run) - 1)); }},
        {"one run more", [](std::string s) { return s.replace(20, 1, 1, static_cast<char>(s.at(20) + 1)) + std::string(8, '\1'); }},
    };
    for (const Case& c : cases) {
        std::string bytes = c.damage(good);
        sdl::SealPictureFile(bytes);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        std::vector<uint32_t> back(200, 0);
        bool opaque = false;
        EXPECT_FALSE(cache.Read(1, 20, 10, back.data(), 80, opaque)) << c.what;
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << good;
    std::vector<uint32_t> back(200, 0);
    bool opaque = true;
    EXPECT_TRUE(cache.Read(1, 20, 10, back.data(), 80, opaque));
    EXPECT_FALSE(opaque);
}

// A file that claims more than its picture can hold costs nothing to refuse, and whatever was
// wrong with a kept file, it is dropped: the picture is made again and kept anew.
TEST(PictureCache, AnImplausibleOrDamagedFileIsDroppedWithoutReadingIt) {
    OneKept kept("sp_pic_implausible", 20, 10);
    auto& [dir, folder, cache, px, file, good] = kept;
    ASSERT_FALSE(file.empty());
    const size_t headerSize = kept.HeaderSize();
    struct Case {
        const char* what;
        uint32_t runs;  // claimed, in a sparse file of exactly the size that many would take
    };
    const Case cases[] = {{"as many runs as a header can count", 0xFFFFFFFFu}, {"a hundred million runs", 100'000'000u},
                          {"one run more than pixels", 20 * 10 + 1}};
    for (const Case& c : cases) {
        std::string head = good.substr(0, headerSize);
        std::memcpy(head.data() + 20, &c.runs, 4);
        {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << head;
        }
        fs::resize_file(file, headerSize + 8ull * c.runs);
        std::vector<uint32_t> back(200, 0);
        bool opaque = false;
        bool read = true;
        EXPECT_NO_THROW(read = cache.Read(1, 20, 10, back.data(), 80, opaque)) << c.what;
        EXPECT_FALSE(read) << c.what;
        EXPECT_FALSE(fs::exists(file)) << c.what << ": dropped";
    }
    // One pixel's colour changed on the disk: shown once, it would be kept for good.
    std::string damaged = good;
    damaged[damaged.size() - 2] ^= 0x10;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
    std::vector<uint32_t> back(200, 0);
    bool opaque = false;
    EXPECT_FALSE(cache.Read(1, 20, 10, back.data(), 80, opaque)) << "a changed pixel is seen";
    EXPECT_FALSE(fs::exists(file)) << "and the file dropped";
    cache.Write(1, 20, 10, px.data(), 80, false);
    ASSERT_TRUE(cache.Read(1, 20, 10, back.data(), 80, opaque)) << "made again, kept anew";
    EXPECT_EQ(back, px);
}

// Only a regular file is read: a FIFO in a picture's place would wait for a writer that never
// comes, and the window with it.
TEST(PictureCache, AFifoInAPicturesPlaceIsNoPictureAndDoesNotWait) {
    OneKept kept("sp_pic_fifo", 8, 8);
    auto& [dir, folder, cache, px, file, good] = kept;
    ASSERT_FALSE(file.empty());
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    for (const bool has : {true, false}) {
        auto asked = std::async(std::launch::async, [&] {
            std::vector<uint32_t> back(64);
            bool opaque = false;
            return has ? cache.Has(1, opaque) : cache.Read(1, 8, 8, back.data(), 32, opaque);
        });
        bool waited = false;
        if (asked.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Let it go: a writer that opens and closes ends the wait.
            waited = true;
            const int fd = ::open(file.c_str(), O_WRONLY);
            if (fd >= 0) ::close(fd);
        }
        EXPECT_FALSE(asked.get()) << (has ? "Has" : "Read");
        EXPECT_FALSE(waited) << (has ? "Has" : "Read") << " waited on the FIFO";
    }
    // Kept again in its place.
    cache.Write(1, 8, 8, px.data(), 32, false);
    std::vector<uint32_t> back(64);
    bool opaque = false;
    EXPECT_TRUE(cache.Read(1, 8, 8, back.data(), 32, opaque));
}

TEST(PictureCache, AFolderThatCannotBeWrittenIsSaidOnceAndLeftAlone) {
    TempDir dir("sp_pic_blocked");
    std::ofstream(dir.path / "pictures") << "a file where the folder would be";
    engine::CaptureLogSink log;
    sdl::PictureCache cache((dir.path / "pictures").string());
    const std::vector<uint32_t> px = Picture(8, 8);
    cache.Write(1, 8, 8, px.data(), 32, false);
    cache.Write(2, 8, 8, px.data(), 32, false);
    EXPECT_FALSE(cache.Enabled());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].text.find("not kept"), std::string::npos) << log.lines[0].text;
    std::vector<uint32_t> back(64);
    bool opaque = false;
    EXPECT_FALSE(cache.Read(1, 8, 8, back.data(), 32, opaque));
}

TEST(PictureCache, TheFolderStaysUnderItsLimitTheLeastUsedGoingFirst) {
    TempDir dir("sp_pic_prune");
    const std::string folder = (dir.path / "pictures").string();
    const std::vector<uint32_t> px = Picture(64, 64);  // about 17 KB a file
    sdl::PictureCache cache(folder, 100'000);
    for (uint64_t key = 1; key <= 4; ++key) cache.Write(key, 64, 64, px.data(), 256, false);
    // All made long ago, then the first used again.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& e : fs::directory_iterator(folder)) fs::last_write_time(e.path(), old);
    std::vector<uint32_t> back(64 * 64);
    bool opaque = false;
    ASSERT_TRUE(cache.Read(1, 64, 64, back.data(), 256, opaque));
    for (uint64_t key = 5; key <= 6; ++key) cache.Write(key, 64, 64, px.data(), 256, false);
    long long total = 0;
    for (const auto& e : fs::directory_iterator(folder)) total += static_cast<long long>(e.file_size());
    EXPECT_LE(total, 100'000);
    EXPECT_TRUE(cache.Read(1, 64, 64, back.data(), 256, opaque)) << "used lately: kept";
    EXPECT_FALSE(cache.Read(2, 64, 64, back.data(), 256, opaque)) << "used longest ago: gone";
    EXPECT_FALSE(cache.Read(3, 64, 64, back.data(), 256, opaque)) << "used longest ago: gone";
    EXPECT_TRUE(cache.Read(6, 64, 64, back.data(), 256, opaque)) << "the newest stays";
}

// The game started twice with the same settings: the second start's first frame is read back,
// not rasterised, and is the very same picture.
TEST(PictureCache, ASecondStartReadsItsFirstPicturesBackAndLooksTheSame) {
    test_shot::UseHeadlessDrivers();
    TempDir dir("sp_pic_start");
    engine::CaptureLogSink log;
    long long readBack[2] = {0, 0}, made[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
        sdl::GameWindow game;
        std::string error;
        ASSERT_EQ(test_shot::OpenQuietWindow(game, 2, (dir.path / "prefs.db").string(), 480, 270, error), 0) << error;
        game.CaptureNextFrame((dir.path / ("start" + std::to_string(run) + ".png")).string());
        game.Frame(1.0 / 60);
        readBack[run] = game.renderer().PicturesReadBack();
        made[run] = game.renderer().PicturesMade();
    }
    EXPECT_EQ(readBack[0], 0);
    EXPECT_GT(made[0], 10);
    EXPECT_EQ(readBack[1], made[1]) << "every picture of the first frame came from the disk";
    test_shot::Shot a((dir.path / "start0.png").string()), b((dir.path / "start1.png").string());
    ASSERT_TRUE(a.surface && b.surface);
    ASSERT_EQ(a.surface->h, b.surface->h);
    for (int y = 0; y < a.surface->h; ++y)
        for (int x = 0; x < a.surface->w; ++x) ASSERT_EQ(a.At(x, y), b.At(x, y)) << x << ", " << y;
}

// The very first start has nothing kept: its first frame is quick drafts (a sixteenth of the
// pixels), made in full in the next frames and kept, so the next start reads them back whole.
TEST(PictureCache, AFirstStartDrawsDraftsFirstThenMakesAndKeepsThemInFull) {
    test_shot::UseHeadlessDrivers();
    TempDir dir("sp_pic_draft");
    engine::CaptureLogSink log;
    auto smaller = [](sdl::GameWindow& game) {
        int n = 0;
        for (const auto& p : game.renderer().Pictures()) n += p.smaller;
        return n;
    };
    for (int run = 0; run < 2; ++run) {
        sdl::GameWindow game;
        std::string error;
        ASSERT_EQ(test_shot::OpenQuietWindow(game, 2, (dir.path / "prefs.db").string(), 480, 270, error), 0) << error;
        game.Frame(1.0 / 60);
        const long long made = game.renderer().PicturesMade();
        ASSERT_GT(made, 10);
        if (run == 0) {
            EXPECT_EQ(game.renderer().PicturesReadBack(), 0);
            EXPECT_EQ(smaller(game), made) << "the first frame's pictures are drafts";
        } else {
            EXPECT_EQ(game.renderer().PicturesReadBack(), made) << "every picture of the first frame came from the disk";
            EXPECT_EQ(smaller(game), 0);
        }
        for (int i = 0; i < 10; ++i) game.Frame(1.0 / 60);
        EXPECT_EQ(smaller(game), 0) << "run " << run << ": every draft made in full";
    }
}

// The benchmark keeps every texture alive: a draft made again in full must then give way to
// the full picture, not be made again in every frame.
TEST(PictureCache, ADraftKeptAliveIsMadeInFullOnce) {
    test_shot::UseHeadlessDrivers();
    TempDir dir("sp_pic_draft_kept");
    engine::CaptureLogSink log;
    sdl::GameWindow game;
    std::string error;
    ASSERT_EQ(test_shot::OpenQuietWindow(game, 0, (dir.path / "prefs.db").string(), 480, 270, error), 0) << error;
    game.renderer().SetKeepTextures(true);
    for (int i = 0; i < 5; ++i) game.Frame(1.0 / 60);
    const long long made = game.renderer().PicturesMade();
    for (int i = 0; i < 10; ++i) game.Frame(1.0 / 60);
    EXPECT_EQ(game.renderer().PicturesMade(), made);
}

// Short of memory, the pictures not on screen go (poses made ahead of need among them) and
// the screen still shows everything it did.
TEST(PictureCache, DroppingTheUnseenPicturesKeepsWhatIsOnScreen) {
    test_shot::UseHeadlessDrivers();
    TempDir dir("sp_pic_drop");
    engine::CaptureLogSink log;
    sdl::GameWindow game;
    std::string error;
    ASSERT_EQ(test_shot::OpenQuietWindow(game, 1, (dir.path / "prefs.db").string(), 480, 270, error), 0) << error;
    for (int i = 0; i < 40; ++i) game.Frame(1.0 / 60);
    const size_t before = game.renderer().Pictures().size();
    const size_t drawn = game.renderer().List().size();
    game.renderer().DropPicturesOffScreen();
    const size_t after = game.renderer().Pictures().size();
    EXPECT_LT(after, before) << "the poses made ahead are not on screen";
    EXPECT_GT(after, 0u);
    game.Frame(1.0 / 60);
    EXPECT_EQ(game.renderer().List().size(), drawn);
}

} // namespace
