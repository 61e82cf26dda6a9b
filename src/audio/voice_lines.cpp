// The lines of every voice. The man's, the woman's and the waitress's are their captions as
// the bubble shows them (slips included); the zoo's and the office's voices have no bubble, and
// their lines are written here for the voice to follow.
#include "audio/voice_lines.h"

#include <charconv>

#include "core/caption_lines.h"

namespace audio {
namespace {
// The captioned speakers say their remarks, then their verdicts.
std::vector<std::string_view> Spoken(const captions::Lines& remarks, const captions::Lines& verdicts) {
    // Only the views are copied, not the characters, so the captions must outlive the result, as
    // the string literals in the caption tables do. Remark i lands at index i and verdict i at 6 +
    // i.
    std::vector<std::string_view> lines(remarks.begin(), remarks.end());
    lines.insert(lines.end(), verdicts.begin(), verdicts.end());
    return lines;
}
} // namespace

// The table is built on the first call and stays for the rest of the program, so the pointers and
// views that CastOf and FindVoiceLine hand out remain valid. The number in each row is where its
// verdicts begin: with 9 for the supervisor, clip 09 is the first verdict. Verdicts need not be as
// many as remarks (the croc has 6 and 4, the lion 6 and 3), so the clip count comes from
// lines.size().
const std::vector<Cast>& Casts() {
    static const std::vector<Cast> casts{
        {"man", 6, Spoken(captions::kBlackMaleSuspicious, captions::kBlackMaleBusted)},
        {"woman", 6, Spoken(captions::kFemaleSuspicious, captions::kFemaleBusted)},
        {"waitress", 6, Spoken(captions::kWaitressSuspicious, captions::kWaitressBusted)},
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

// The match is exact and case-sensitive; an unknown speaker gives nullptr.
const Cast* CastOf(std::string_view speaker) {
    for (const Cast& cast : Casts())
        if (cast.speaker == speaker) return &cast;
    return nullptr;
}

std::string VoiceClipName(std::string_view speaker, int index) {
    // Pads to two digits: 3 becomes "_voice_03" and 12 becomes "_voice_12". Indices are meant to
    // stay within 0 to 99, since FindVoiceLine accepts two characters only.
    return std::string(speaker) + "_voice_" + (index < 10 ? "0" : "") + std::to_string(index);
}

VoiceLine FindVoiceLine(std::string_view name) {
    constexpr std::string_view kMark = "_voice_";
    const size_t at = name.rfind(kMark);
    if (at == std::string_view::npos) return {};
    const std::string_view digits = name.substr(at + kMark.size());
    int index = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // from_chars stops at the first character it can't use without reporting an error, so "0x" is
    // caught by the end check; "7" and "007" fail on their length.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.size() != 2) return {};
    const Cast* cast = CastOf(name.substr(0, at));
    // The sign is tested because from_chars also reads "-1". The upper bound is the cast's own:
    // the gorilla has two lines, so gorilla_voice_02 is refused.
    if (!cast || index < 0 || index >= static_cast<int>(cast->lines.size())) return {};
    return {cast, index, cast->lines[static_cast<size_t>(index)]};
}

} // namespace audio
