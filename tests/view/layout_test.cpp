// The layout check's rules on boxes made by hand, with no window: it finds an overlap and a
// cut, lets a label sit on its own button, and puts away what a dim covers but not a cut; a
// meter is up only while it tells something.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene.h"
#include "engine/ui.h"
#include "view/layout.h"
#include "view/legibility.h"

namespace {

using view::LayoutFaults;
using view::Placed;

TEST(LayoutCheckRules, FindsOverlapsAndCutsAndLetsALabelSitOnItsButton) {
    engine::Scene scene("Boxes", 0);
    engine::GameObject* root = scene.CreateObject("Root");
    engine::GameObject *button = root->AddChild("Btn"), *label = button->AddChild("Label"), *other = root->AddChild("Other");
    const view::CanvasShape canvas{1920, 1080};
    const auto at = [](engine::GameObject* o, Placed::Kind k, view::Box box) { return Placed{k, o, box, 1, false, false}; };
    EXPECT_TRUE(LayoutFaults({at(button, Placed::Kind::Control, {100, 100, 300, 100}),
                              at(label, Placed::Kind::Text, {120, 120, 200, 50})},
                             canvas)
                    .empty());
    EXPECT_EQ(LayoutFaults({at(button, Placed::Kind::Control, {100, 100, 300, 100}),
                            at(other, Placed::Kind::Text, {300, 150, 200, 50})},
                           canvas)
                  .size(),
              1u);
    EXPECT_EQ(LayoutFaults({at(other, Placed::Kind::Text, {1800, 150, 200, 50})}, canvas).size(), 1u);
    // Under a dim an overlap is put away; a cut still shows through it.
    EXPECT_TRUE(LayoutFaults({at(button, Placed::Kind::Control, {100, 100, 300, 100}),
                              at(other, Placed::Kind::Text, {300, 150, 200, 50}),
                              at(root, Placed::Kind::Dim, {0, 0, 1920, 1080})},
                             canvas)
                    .empty());
    EXPECT_EQ(LayoutFaults({at(other, Placed::Kind::Text, {1800, 150, 200, 50}),
                            at(root, Placed::Kind::Dim, {0, 0, 1920, 1080})},
                           canvas)
                  .size(),
              1u);
}

// A picture over a control hides part of it (a critter on a button); a page wholly over a
// panel's controls puts them away.
TEST(LayoutCheckRules, FindsAPictureOverAControlButNotAPageOverAPanel) {
    engine::Scene scene("Boxes", 0);
    engine::GameObject* root = scene.CreateObject("Root");
    engine::GameObject *button = root->AddChild("Btn"), *critter = root->AddChild("Ant"), *page = root->AddChild("Page");
    const view::CanvasShape canvas{1920, 1080};
    const auto at = [](engine::GameObject* o, Placed::Kind k, view::Box box) { return Placed{k, o, box, 1, false, false}; };
    EXPECT_EQ(LayoutFaults({at(button, Placed::Kind::Control, {100, 100, 300, 100}),
                            at(critter, Placed::Kind::Picture, {120, 130, 46, 60})},
                           canvas)
                  .size(),
              1u);
    EXPECT_TRUE(LayoutFaults({at(critter, Placed::Kind::Picture, {120, 130, 46, 60}),
                              at(button, Placed::Kind::Control, {100, 100, 300, 100})},
                             canvas)
                    .empty())
        << "a picture under a control is the control's backdrop";
    EXPECT_TRUE(LayoutFaults({at(button, Placed::Kind::Control, {100, 100, 300, 100}),
                              at(page, Placed::Kind::Picture, {50, 50, 1200, 800})},
                             canvas)
                    .empty());
}

// A control of the world wholly beyond the view (a bird waiting off screen) is not seen, so
// not cut; one half out is.
TEST(LayoutCheckRules, AWorldControlBeyondTheViewIsNotCut) {
    engine::Scene scene("Boxes", 0);
    engine::GameObject* bird = scene.CreateObject("Bird");
    const view::CanvasShape canvas{1920, 1080};
    const auto world = [&](view::Box box) { return Placed{Placed::Kind::Control, bird, box, 1, true, false}; };
    EXPECT_TRUE(LayoutFaults({world({-480, 300, 180, 140})}, canvas).empty());
    EXPECT_TRUE(LayoutFaults({world({1920, 300, 180, 140})}, canvas).empty());
    EXPECT_EQ(LayoutFaults({world({-130, 300, 180, 140})}, canvas).size(), 1u);
}

// An empty meter tells the player something only while its owner watches him (farting now
// fills it); one that holds something tells what he has seen.
TEST(LayoutCheckRules, AnEmptyMeterIsUpOnlyWhileItsOwnerWatches) {
    engine::Scene scene("Meters", 0);
    engine::GameObject* meter = scene.CreateObject("Slider");
    auto* slider = meter->AddComponent<engine::Slider>();
    const std::vector<Placed> shown{{Placed::Kind::Meter, meter, {100, 100, 180, 26}, 1, true, false}};
    struct Case {
        float value;
        bool watched;
        size_t faults;
    };
    for (const Case k : {Case{0, false, 1}, Case{0, true, 0}, Case{0.3f, false, 0}}) {
        SCOPED_TRACE(std::to_string(k.value) + (k.watched ? " watched" : " not watched"));
        slider->SetValue(k.value);
        std::vector<const engine::GameObject*> watched;
        if (k.watched) watched.push_back(meter);
        EXPECT_EQ(view::IdleMeterFaults(shown, watched).size(), k.faults);
    }
}

// A strip of one flat colour along a long side, top to bottom, is art that stopped short; a
// strip with anything drawn in it, or a narrow one, is not.
TEST(LayoutCheckRules, FindsABareStripAlongASide) {
    view::FramePixels frame{100, 20, std::vector<uint32_t>(100 * 20, 0x336699FF)};
    for (int y = 0; y < 20; ++y)
        for (int x = 8; x < 100; ++x) frame.rgba[static_cast<size_t>(y) * 100 + x] = (x + y) % 2 ? 0xFFFFFFFF : 0x000000FF;
    ASSERT_EQ(view::BareEdgeFaults(frame).size(), 1u);  // 8 columns flat: more than a twenty-fifth
    EXPECT_NE(view::BareEdgeFaults(frame)[0].find("left"), std::string::npos);
    frame.rgba[static_cast<size_t>(13) * 100 + 5] = 0x8899AAFF;  // a grain line in the strip
    EXPECT_EQ(view::BareEdgeFaults(frame).size(), 1u) << "flat only up to column 5: still 5 of 100";
    frame.rgba[static_cast<size_t>(13) * 100 + 2] = 0x8899AAFF;
    EXPECT_TRUE(view::BareEdgeFaults(frame).empty());
}

// A picture sliced along its box's top is a cut; under an overlay's card drawn over that edge
// the cut is not seen (what shows there is the card's own edge), under a fading one it is.
TEST(LayoutCheckRules, FindsAStraightCutUnlessACardHidesIt) {
    engine::Scene scene("Cuts", 0);
    engine::GameObject *head = scene.CreateObject("Head"), *card = scene.CreateObject("Card");
    const view::CanvasShape canvas{100, 100};
    view::FramePixels frame{100, 100, std::vector<uint32_t>(100 * 100, 0xFFFFFFFF)};
    for (int y = 20; y < 80; ++y)
        for (int x = 20; x < 80; ++x) frame.rgba[static_cast<size_t>(y) * 100 + x] = 0xE04040FF;  // no outline on top
    const Placed picture{Placed::Kind::Picture, head, {20, 20, 60, 60}, 1, true, false};
    struct Case {
        const char* what;
        float cardAlpha;  // 0: no card
        size_t faults;
    };
    for (const Case k : {Case{"bare", 0, 1}, Case{"under a card", 1, 0}, Case{"under a fading card", 0.5f, 1}}) {
        SCOPED_TRACE(k.what);
        std::vector<Placed> placed{picture};
        if (k.cardAlpha > 0) placed.push_back({Placed::Kind::Picture, card, {10, 5, 80, 25}, k.cardAlpha, false, false});
        const auto faults = view::CutFaults(placed, canvas, frame);
        EXPECT_EQ(std::count_if(faults.begin(), faults.end(), [](const std::string& f) { return f.find("top edge") != std::string::npos; }),
                  static_cast<std::ptrdiff_t>(k.faults));
        EXPECT_EQ(faults.size(), 3 + k.faults) << "the other three sides are cut too";
    }
}

// Words read on their backdrop as the frame shows it: black on cream does, the score's yellow
// on cream does not, black along an outline does not unless a card of its own is under it,
// and yellow on a dark chip does.
TEST(LayoutCheckRules, FindsWordsThatDoNotReadOnTheirBackdrop) {
    engine::Scene scene("Words", 0);
    engine::GameObject* card = scene.CreateObject("Card");
    engine::GameObject* line = card->AddChild("Line");
    auto* text = line->AddComponent<engine::Text>();
    const view::CanvasShape canvas{200, 100};
    const view::Box box{50, 35, 100, 30};
    constexpr uint32_t kCream = 0xF2CF98, kBlack = 0x000000, kYellow = 0xFFD91A, kOutline = 0x3B2314, kChip = 0x5D4037;
    struct Case {
        const char* what;
        uint32_t backdrop, letters;
        bool outline, card;
        size_t faults;
    };
    for (const Case k : {Case{"black on cream", kCream, kBlack, false, false, 0}, Case{"yellow on cream", kCream, kYellow, false, false, 1},
                         Case{"an outline along the line", kCream, kBlack, true, false, 1},
                         Case{"an outline by a line on its card", kCream, kBlack, true, true, 0},
                         Case{"yellow on a dark chip", kChip, kYellow, false, false, 0}}) {
        SCOPED_TRACE(k.what);
        view::FramePixels frame{200, 100, std::vector<uint32_t>(200 * 100, kCream << 8 | 0xFF)};
        const auto paint = [&](int x0, int y0, int x1, int y1, uint32_t rgb) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) frame.rgba[static_cast<size_t>(y) * 200 + x] = rgb << 8 | 0xFF;
        };
        paint(30, 20, 170, 80, k.backdrop);
        if (k.outline) paint(40, 33, 160, 36, kOutline);  // a crown's edge along the top of the line
        for (int x = 70; x < 130; x += 9) paint(x, 40, x + 5, 60, k.letters);  // the letters' strokes
        text->color = {static_cast<float>(k.letters >> 16) / 255, static_cast<float>((k.letters >> 8) & 0xFF) / 255,
                       static_cast<float>(k.letters & 0xFF) / 255, 1};
        std::vector<Placed> placed;
        if (k.card) placed.push_back({Placed::Kind::Picture, card, {30, 20, 140, 60}, 1, false, false});
        placed.push_back({Placed::Kind::Text, line, box, 1, false, false});
        EXPECT_EQ(view::LegibilityFaults(placed, canvas, frame).size(), k.faults);
    }
}

} // namespace

// On a phone 360 CSS pixels high a canvas pixel is a third of a CSS pixel: a control's touch
// target must be 132 canvas pixels each way (144 for a main one), a font 36, stacked lines 42
// apart. The touch target is what the pointer presses: a margin round a smaller picture counts.
TEST(LayoutCheckRules, FindsControlsAndWordsTooSmallForAPhone) {
    engine::Scene scene("Sizes", 0);
    engine::GameObject* root = scene.CreateObject("Root");
    engine::GameObject *small = root->AddChild("Small"), *big = root->AddChild("Big"), *main = root->AddChild("Main");
    engine::GameObject* padded = root->AddChild("Padded");
    engine::GameObject* pad = padded->AddChild("Pad");
    const auto control = [](engine::GameObject* o, float side) {
        return Placed{Placed::Kind::Control, o, {100, 100, side, side}, 1, false, false};
    };
    const auto target = [](engine::GameObject* o, float side) {
        return view::PointerTargets::Target{engine::Weak<engine::GameObject>(o), view::Affine{}, side / 2, side / 2, {}};
    };
    const auto isMain = [&](const engine::GameObject& o) { return &o == main; };
    const std::vector<Placed> placed = {control(small, 120), control(big, 132), control(main, 132), control(padded, 110)};
    const auto faults = view::SizeFaults(placed, {target(small, 120), target(big, 132), target(main, 132)}, isMain);
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_NE(faults[0].find("Small"), std::string::npos);
    EXPECT_NE(faults[1].find("Main"), std::string::npos);
    EXPECT_NE(faults[2].find("Padded"), std::string::npos);
    // A pad within the control, pressed for it, makes its touch target big enough.
    EXPECT_TRUE(view::SizeFaults({control(padded, 110)}, {target(padded, 110), target(pad, 140)}, isMain).empty());

    const auto words = [](engine::GameObject* o, Placed::Kind kind, float letters, float pitch) {
        Placed p{kind, o, {100, 100, 400, 100}, 1, false, false};
        p.letters = letters;
        p.pitch = pitch;
        return p;
    };
    EXPECT_EQ(view::SizeFaults({words(small, Placed::Kind::Text, 34, 0)}, {}, isMain).size(), 1u);
    EXPECT_TRUE(view::SizeFaults({words(small, Placed::Kind::Text, 36, 0)}, {}, isMain).empty());
    // A rules page over the whole screen is the topmost dim: its own words are checked.
    EXPECT_EQ(view::SizeFaults({words(big, Placed::Kind::Dim, 38, 40)}, {}, isMain).size(), 1u);
    EXPECT_TRUE(view::SizeFaults({words(big, Placed::Kind::Dim, 38, 50)}, {}, isMain).empty());
    // A sign in a picture of the place is scenery, not read to play; under a dim, words are put away.
    Placed sign = words(small, Placed::Kind::Picture, 20, 0);
    sign.world = true;
    EXPECT_TRUE(view::SizeFaults({sign}, {}, isMain).empty());
    EXPECT_TRUE(view::SizeFaults({words(small, Placed::Kind::Text, 20, 0), words(big, Placed::Kind::Dim, 40, 0)}, {}, isMain)
                    .empty());
}
