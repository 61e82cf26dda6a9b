// Which sounds make room for which: the window's mixer only asks, so the answer for the game's
// own clips is pinned here.
#include <gtest/gtest.h>

#include "audio/mix.h"

namespace {

TEST(Mix, FartsDuckUnderVoicesAndStingsAndAFartBeginsPlay) {
    struct Case {
        const char* clip;
        bool ducksUnder, ducks, beginsPlay;
    };
    for (const Case& k : {Case{"fart_default", true, false, true}, Case{"fart_huge", true, false, true},
                          Case{"man_voice_01", false, true, false}, Case{"danger_sting", false, true, false},
                          Case{"level_complete", false, false, false}, Case{"bg_pools", false, false, false}}) {
        SCOPED_TRACE(k.clip);
        const audio::Kind kind = audio::KindOf(k.clip);
        EXPECT_EQ(audio::DucksUnder(kind), k.ducksUnder);
        EXPECT_EQ(audio::Ducks(kind), k.ducks);
        EXPECT_EQ(audio::BeginsPlay(kind), k.beginsPlay);
    }
}

} // namespace
