// Which sounds make room for which: the window's mixer only asks, so the answer for the game's
// own clips is pinned here.
#include <gtest/gtest.h>

#include "audio/mix.h"

namespace {

TEST(Mix, FartsDuckUnderVoicesAndStingsAndOnlyLoopsAndTheUltraFartAreNotLevelled) {
    struct Case {
        const char* clip;
        bool ducksUnder, ducks, levelled;
    };
    for (const Case& k : {Case{"fart_default", true, false, true}, Case{"fart_huge", true, false, true},
                          Case{"man_voice_01", false, true, true}, Case{"danger_sting", false, true, true},
                          Case{"level_complete", false, false, true}, Case{"bg_pools", false, false, false},
                          Case{"ultra_fart", true, false, false}, Case{"danger_sting_3", false, true, true}}) {
        SCOPED_TRACE(k.clip);
        const audio::Kind kind = audio::KindOf(k.clip);
        EXPECT_EQ(audio::DucksUnder(kind), k.ducksUnder);
        EXPECT_EQ(audio::Ducks(kind), k.ducks);
        EXPECT_EQ(audio::Levelled(k.clip), k.levelled);
    }
}

} // namespace
