// The lines of every voice. The man's, the woman's and the waitress's are their captions as
// the bubble shows them (slips included); the zoo's and the office's voices have no bubble, and
// their lines are written here for the voice to follow.
#include "audio/voice_lines.h"

#include <charconv>

namespace audio {

const std::vector<Cast>& Casts() {
    static const std::vector<Cast> casts{
        {"man", 6,
         {"Are you for real?!", "Excuse me!", "Are you clowning on us?", "What did I just see?!",
          "Sir, I am sitting in right here!", "Yo, dude!",
          "That's not cool man! Stop doing it.", "Not cool. Here this ain't right.",
          "I am about ready to take you outside myself!", "This ain't right. This really ain't right!",
          "You never learnt about respect, did you?!", "Yo that's wack!"}},
        {"woman", 6,
         {"Oh My gosh!", "Seriously?!", "Wow!", "Umm..Okay", "Gosh! What's that smell?!", "This is embarassing!",
          "Sir! Please stop right now!", "This is really disrespectful!", "So rude!", "Ewwww",
          "Ew! You are so disgusting!", "Yuck! I think I am going to be sick."}},
        {"waitress", 6,
         {"Sir, Excuse me?!", "can I help you with anything?", "Is everything okay with you?",
          "Sir, the bathroom is over there.", "Did you say something?", "I beg your pardon?!",
          "sir, I am going to ask you to please leave.", "sir, my resturant is not a bathroom!",
          "sir, please have some respect for the other diners!",
          "sir, you are no longer welcomed in this establishment.", "sir, this is completely unacceptable here.",
          "leave right now and don't ever come back!"}},
        // Level 3: the gorilla has one remark and one verdict.
        {"gorilla", 1, {"Ooh ooh? Who did that?", "Hoo hoo! Even I have better manners!"}},
        {"family", 6,
         {"Mummy, what was that noise?", "Eww, it smells like the monkey house!", "Daddy, that man made a bottom burp!",
          "Kids, don't look at him!", "Did the gorilla do that?", "Pee-yew!",
          "Come on kids, we are leaving!", "In front of the children? Really?", "Mummy, the man did it again!",
          "I am telling the zoo keeper!", "Eww! Worst zoo trip ever!", "Shame on you! This is a family place!"}},
        {"croc", 6,
         {"Snap! What was that?", "Hiss... who let that out?", "That smells worse than my swamp!", "Are you kidding me?",
          "Ugh, my eyes are watering!", "Hey you, up there!",
          "That is it! Out of my zoo!", "Even my swamp smells nicer than you!", "Keeper! Throw this stinker out!",
          "You are not welcome here, stinky!"}},
        {"lion", 6,
         {"Grr... what was that?", "Who dares to stink in my kingdom?", "Roar! That smell!", "Hmm? Was that you?",
          "My mane is curling up!", "Not in front of my cubs!",
          "Roar! Leave my kingdom at once!", "The king of the jungle has seen enough!", "Grr! Get out, you stinky human!"}},
        // Level 4: nine remarks, nine verdicts.
        {"supervisor", 9,
         {"Excuse me?", "What was that noise?", "Is that coming from your desk?", "I can hear you, you know.",
          "Are you working or what?", "Hmm, what is that smell?", "Keep it down over there!", "Not in my office!",
          "Did somebody step on a duck?",
          "That's it! Pack up your desk!", "You are fired, as of right now!", "My office is not a toilet!",
          "I have seen enough. Go home!", "Report to human resources, now!", "This is going in your file!",
          "Unacceptable! Get out of my sight!", "You just farted your way out of a job!", "Clean out your desk. Today!"}},
    };
    return casts;
}

const Cast* CastOf(std::string_view speaker) {
    for (const Cast& cast : Casts())
        if (cast.speaker == speaker) return &cast;
    return nullptr;
}

std::string VoiceClipName(std::string_view speaker, int index) {
    return std::string(speaker) + "_voice_" + (index < 10 ? "0" : "") + std::to_string(index);
}

VoiceLine FindVoiceLine(std::string_view name) {
    constexpr std::string_view kMark = "_voice_";
    const size_t at = name.rfind(kMark);
    if (at == std::string_view::npos) return {};
    const std::string_view digits = name.substr(at + kMark.size());
    int index = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.size() != 2) return {};
    const Cast* cast = CastOf(name.substr(0, at));
    if (!cast || index < 0 || index >= static_cast<int>(cast->lines.size())) return {};
    return {cast, index, cast->lines[static_cast<size_t>(index)]};
}

} // namespace audio
