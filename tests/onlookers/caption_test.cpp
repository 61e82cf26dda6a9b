// The speech bubble of levels 1-2 and the index pools that pick its lines: the pop-in on the
// frame clock, a remark clearing itself, a new line over an old one, the lines as written.
#include <set>

#include "onlookers_fixture.h"
#include "onlookers/character_caption.h"

namespace {

using Type = CharacterCaption::CharacterCaptionType;
using State = CharacterCaption::CharacterState;
using LC = LevelController;

// The caption is a reference into the level that `f` owns, so `f` has to be declared first:
// members are built in that order and the constructor reads the controller out of it. Calm stops
// the level's own speakers, which leaves Play as what drives the bubble here.
struct Bubble {
    LevelFixture f{1};
    CharacterCaption& caption;
    Bubble() : caption(*f.c().characterCaption) { Calm(f); }
    // Plays in the input step of the next frame, of `dt` seconds.
    void Play(engine::Vector2 at, Type type, State state, int line, double dt = LevelFixture::kDt) {
        CharacterCaption* c = &caption;
        // The values are captured by copy because the lambda runs later, inside Step, when the
        // input step takes its queue. When Play returns, that whole frame has passed, so the
        // caption has already had its first frame of growth.
        f.engine.QueueAction([c, at, type, state, line] { c->Play(at, type, state, line); });
        f.engine.Step(dt);
    }
    float scale() const { return caption.transform().localScale.x; }
    const std::string& shown() const { return caption.placeHolder->text; }
    // The white bubble itself: an empty caption shows none.
    bool bubbleShown() const { return caption.gameObject().GetComponent<engine::Image>()->enabled; }
};

TEST(Caption, GrowsInThreeStepsOnTenthSecondFramesByItsSpeakerAndARemarkClearsTwoSecondsLater) {
    Bubble b;
    // A frame of 0.1 s makes the growth countable: a third at `played`, two thirds at `played` +
    // 0.1 and full size at `played` + 0.2.
    b.Play({1.5f, -2}, Type::BlackMale, State::Detected, 3, 0.1);
    const double played = b.f.now();
    EXPECT_EQ(b.shown(), "What did I just see?!");
    EXPECT_TRUE(b.bubbleShown());
    EXPECT_NEAR(b.scale(), 1.0f / 3, 1e-4);
    EXPECT_EQ(b.caption.transform().localScale.z, 0);
    EXPECT_NEAR(b.caption.transform().position().x, 1.5f, 1e-4);
    EXPECT_NEAR(b.caption.transform().position().y, -2, 1e-4);
    EXPECT_EQ(b.caption.transform().localPosition.z, 0);
    b.f.engine.Step(0.1);
    EXPECT_NEAR(b.scale(), 2.0f / 3, 1e-4);
    b.f.engine.Step(0.1);
    EXPECT_EQ(b.scale(), 1);
    // The two seconds count from full size, not from Play, hence the 0.2. Looking 0.05 s before
    // and after the deadline leaves room for the frame on which the clearing falls.
    b.f.RunUntil(played + 0.2 + 1.95);
    EXPECT_EQ(b.shown(), "What did I just see?!");
    b.f.RunUntil(played + 0.2 + 2.05);
    EXPECT_EQ(b.shown(), "");
    EXPECT_FALSE(b.bubbleShown()) << "a cleared remark leaves no empty bubble behind";
    // Clearing empties only what is shown. `currentText` keeps the remark, and a later Play with
    // State::None brings it back from there.
    EXPECT_EQ(b.caption.currentText, "What did I just see?!");
}

TEST(Caption, ASecondPlayDuringARemarkReplacesItAndTheFirstTimerNoLongerClearsIt) {
    Bubble b;
    b.Play({-2, 0}, Type::BlackMale, State::Detected, 0);
    // At 1.3 s the first remark is still up with its timer running, which is the situation the
    // second Play has to handle.
    b.f.RunFor(1.3);
    ASSERT_EQ(b.shown(), "Are you for real?!");
    b.Play({2, 0}, Type::Female, State::Detected, 1);
    const double second = b.f.now();
    EXPECT_EQ(b.shown(), "Seriously?!");
    EXPECT_LT(b.scale(), 0.1f) << "the pop-in starts again from nothing";
    EXPECT_NEAR(b.caption.transform().position().x, 2, 1e-4) << "one bubble: it moves to the new speaker";
    // The second Play came about 1.3 s after the first, so this moment is about 2.8 s after the
    // first. A timer left over from the first remark would have emptied the bubble by now.
    b.f.RunUntil(second + 1.5);  // the first remark's 2 s are long over
    EXPECT_EQ(b.shown(), "Seriously?!");
    b.f.RunUntil(second + 2.4);
    EXPECT_EQ(b.shown(), "");
}

TEST(Caption, NoneShowsTheCurrentTextAgainAndAVerdictStays) {
    Bubble b;
    EXPECT_FALSE(b.bubbleShown()) << "before anyone speaks";
    b.Play({}, Type::Waitress, State::None, 0);
    // Three seconds outlast both the growth and a remark's stay, so what is seen here is the
    // settled state.
    b.f.RunFor(3);
    EXPECT_EQ(b.shown(), "") << "nothing said yet";
    EXPECT_FALSE(b.bubbleShown()) << "grown, but with nothing to say";
    EXPECT_EQ(b.scale(), 1);
    b.Play({}, Type::Waitress, State::Detected, 2);
    b.f.RunFor(3);
    ASSERT_EQ(b.shown(), "");
    b.Play({}, Type::BlackMale, State::None, 5);
    b.f.RunFor(5);
    EXPECT_EQ(b.shown(), "Is everything okay with you?") << "the last line, popped up again and left on screen";
    EXPECT_TRUE(b.bubbleShown());
    b.Play({}, Type::Female, State::Busted, 5);
    // Ten seconds is far beyond a remark's two, so a verdict that was put on the clearing timer
    // would be gone by now.
    b.f.RunFor(10);
    EXPECT_EQ(b.shown(), "Yuck! I think I am going to be sick.");
    EXPECT_EQ(b.caption.currentCaptionState, State::Busted);
}

// One row per spoken line. `text` is compared exactly, so the misspellings in the rows are part of
// the expectation, and correcting one here without the caption's own text makes its case fail.
struct LineCase {
    Type type;
    State state;
    int line;
    const char* text;
};

class CaptionLine : public ::testing::TestWithParam<LineCase> {};

// The lines are shown as the voices say them, slips and all.
TEST_P(CaptionLine, ShowsTheLineAsWritten) {
    const LineCase& k = GetParam();
    Bubble b;
    // The text is set in the same frame as Play, so no further frames are needed before reading
    // it, although the bubble is still growing.
    b.Play({}, k.type, k.state, k.line);
    EXPECT_EQ(b.shown(), k.text);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CaptionLine,
    ::testing::Values(LineCase{Type::BlackMale, State::Detected, 4, "Sir, I am sitting in right here!"},
                      LineCase{Type::BlackMale, State::Busted, 1, "Not cool. Here this ain't right."},
                      LineCase{Type::Female, State::Detected, 5, "This is embarassing!"},
                      LineCase{Type::Female, State::Busted, 3, "Ewwww"},
                      LineCase{Type::Waitress, State::Detected, 1, "can I help you with anything?"},
                      LineCase{Type::Waitress, State::Busted, 1, "sir, my resturant is not a bathroom!"},
                      LineCase{Type::Waitress, State::Busted, 3, "sir, you are no longer welcomed in this establishment."}),
    [](const auto& info) {
        // Googletest needs unique names made of letters, digits and underscores. Speaker, state
        // and line give for instance WaitressBusted3, so two rows with the same three values would
        // clash. Any state other than Detected is labelled Busted.
        const Type type = info.param.type;
        return std::string(type == Type::BlackMale ? "BlackMale" : type == Type::Female ? "Female" : "Waitress") +
               (info.param.state == State::Detected ? "Detected" : "Busted") + std::to_string(info.param.line);
    });

// ---- Index pools ---------------------------------------------------------------------------------

struct PoolCase {
    const char* name;
    // A pointer to the member function that draws, so one test body serves all the pools; it is
    // called as `(c.*k.draw)()`.
    int32_t (LC::*draw)();
    const char* pool;  // the field name of the pool
    // The lowest of six consecutive indices: 0 stands for 0 to 5, and 6 for 6 to 11.
    int first;
};

// The pool a field name stands for: a speaker's remarks or his verdicts.
std::vector<int32_t>& PoolNamed(LC& c, const char* name) {
    // The onlooker is looked up by the whole field name, and the ending then picks which of his
    // two pools is meant. The result is a reference, so the test sees the pool as it shrinks and
    // refills.
    Onlooker* who = c.OnlookerNamed(name);
    return std::string_view(name).ends_with("Busted") ? who->verdictPool : who->remarkPool;
}

class Pool : public ::testing::TestWithParam<PoolCase> {};

TEST_P(Pool, SixDrawsGiveTheSixLinesEachOnceAndTheSeventhStartsAnewRun) {
    const PoolCase& k = GetParam();
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        LevelFixture f(2, seed);
        LC& c = f.c();
        // A pool starts empty and is filled by the first draw, not when the level is built.
        EXPECT_TRUE(PoolNamed(c, k.pool).empty());
        std::set<int32_t> run;
        // A set drops duplicates, so an index drawn twice within the run would leave fewer than
        // six entries and fail the comparison below.
        for (int i = 0; i < 6; ++i) run.insert((c.*k.draw)());
        std::set<int32_t> all;
        for (int i = 0; i < 6; ++i) all.insert(k.first + i);
        EXPECT_EQ(run, all) << k.name;
        const int32_t seventh = (c.*k.draw)();
        EXPECT_TRUE(all.count(seventh)) << k.name;
        // The seventh draw found the pool empty, filled it with six again and took one, which
        // leaves five.
        EXPECT_EQ(PoolNamed(c, k.pool).size(), 5u) << k.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pools, Pool,
    ::testing::Values(
        PoolCase{"MaleSuspicious", &LC::GetSuspiciousMaleRandomIndex, "availableIndecesMaleSuspicious", 0},
        PoolCase{"MaleBusted", &LC::GetBustedMaleRandomIndex, "availableIndecesMaleBusted", 6},
        PoolCase{"FemaleSuspicious", &LC::GetSuspiciousFemaleRandomIndex, "availableIndecesFemaleSuspicious", 0},
        PoolCase{"FemaleBusted", &LC::GetBustedFemaleRandomIndex, "availableIndecesFemaleBusted", 6},
        PoolCase{"WaitressSuspicious", &LC::GetSuspiciousWaitressRandomIndex, "availableIndecesWaitressSuspicious", 0},
        PoolCase{"WaitressBusted", &LC::GetBustedWaitressRandomIndex, "availableIndecesWaitressBusted", 6}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
