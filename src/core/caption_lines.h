// The words the restaurant's and the pools' onlookers say, quoted as the game shows them
// (slips included). The speech bubble writes them and the babble voices follow them, so both
// read them from here. Line i of a remark table goes with voice clip i, line i of a verdict
// table with clip i + 6.
#pragma once
#include <array>
#include <string_view>

namespace captions {

using Lines = std::array<std::string_view, 6>;

inline constexpr Lines kBlackMaleSuspicious{"Are you for real?!", "Excuse me!", "Are you clowning on us?",
                                            "What did I just see?!", "Sir, I am sitting in right here!",
                                            "Yo, dude!"};
inline constexpr Lines kBlackMaleBusted{"That's not cool man! Stop doing it.", "Not cool. Here this ain't right.",
                                        "I am about ready to take you outside myself!",
                                        "This ain't right. This really ain't right!",
                                        "You never learnt about respect, did you?!", "Yo that's wack!"};
inline constexpr Lines kFemaleSuspicious{"Oh My gosh!", "Seriously?!", "Wow!", "Umm..Okay",
                                         "Gosh! What's that smell?!", "This is embarassing!"};
inline constexpr Lines kFemaleBusted{"Sir! Please stop right now!", "This is really disrespectful!", "So rude!",
                                     "Ewwww", "Ew! You are so disgusting!", "Yuck! I think I am going to be sick."};
inline constexpr Lines kWaitressSuspicious{"Sir, Excuse me?!", "can I help you with anything?",
                                           "Is everything okay with you?", "Sir, the bathroom is over there.",
                                           "Did you say something?", "I beg your pardon?!"};
inline constexpr Lines kWaitressBusted{"sir, I am going to ask you to please leave.",
                                       "sir, my resturant is not a bathroom!",
                                       "sir, please have some respect for the other diners!",
                                       "sir, you are no longer welcomed in this establishment.",
                                       "sir, this is completely unacceptable here.",
                                       "leave right now and don't ever come back!"};

} // namespace captions
