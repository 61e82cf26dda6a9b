// The babble voice: from letters to syllables, from syllables to a timed plan of sounds (the
// plan alone fixes the length), and from the plan to samples through a small formant synth
// (a glottal buzz through three vowel resonances, with filtered noise for the consonants).
#include "audio/voice.h"

#include <array>
#include <cctype>
#include <string>

#include "audio/dsp.h"

namespace audio {
namespace {

// ---- Vowels ------------------------------------------------------------------------------

enum class Vowel : uint8_t { AA, AE, EH, IH, IY, AO, OW, UH, UW, AH, ER, AX, NasalHum, Lateral };

struct Formants {
    float f1, f2, f3;
};

// A man's formants; other voices scale them.
constexpr std::array<Formants, 14> kFormants{{
    {730, 1090, 2440},  // AA  "father"
    {660, 1720, 2410},  // AE  "cat"
    {530, 1840, 2480},  // EH  "bed"
    {390, 1990, 2550},  // IH  "sit"
    {270, 2290, 3010},  // IY  "see"
    {570, 840, 2410},   // AO  "law"
    {450, 800, 2400},   // OW  "go"
    {440, 1020, 2240},  // UH  "book"
    {300, 870, 2240},   // UW  "too"
    {640, 1190, 2390},  // AH  "cut"
    {490, 1350, 1690},  // ER  "her"
    {500, 1500, 2500},  // AX  "about"
    {250, 1100, 2300},  // a closed-mouth hum
    {360, 1300, 2700},  // "l"
}};

Formants FormantsOf(Vowel v) { return kFormants[static_cast<size_t>(v)]; }

// ---- Letters to syllables -----------------------------------------------------------------

enum class Kind : uint8_t { Rest, Vowel, Hiss, Shush, Breath, Burst, Nasal, Glide, Snap };

struct Syllable {
    Kind onset = Kind::Rest;
    Vowel onsetShape = Vowel::AX;  // for a glide: the shape it starts from
    Vowel from = Vowel::AX, to = Vowel::AX;
    Kind coda = Kind::Rest;
    bool hum = false;       // a word without vowels ("hmm", "grr"): one long voiced sound
    bool stressed = false;
    float stretch = 1;      // drawn-out letters ("Ewwww", "Umm")
};

enum class Pause : uint8_t { Word, Hyphen, Comma, Stop, Ellipsis, End };

struct Word {
    std::vector<Syllable> syllables;
    Pause after = Pause::Word;
    char mark = 0;          // '?' or '!' when the word ends a question or an exclamation
};

bool IsVowelLetter(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// "y" is a vowel except at the start of a word ("you", "yuck").
bool IsVowelAt(const std::string& w, size_t i) { return IsVowelLetter(w[i]) || (w[i] == 'y' && i > 0); }

Kind ConsonantKind(const std::string& w, size_t i, Vowel* shape) {
    const char c = w[i];
    const char next = i + 1 < w.size() ? w[i + 1] : 0;
    if ((c == 's' || c == 'c') && next == 'h') return Kind::Shush;
    if ((c == 't' || c == 'p') && next == 'h') return Kind::Breath;
    switch (c) {
    case 's': case 'z': case 'x': return Kind::Hiss;
    case 'c': return next == 'e' || next == 'i' || next == 'y' ? Kind::Hiss : Kind::Burst;
    case 'k': case 'q': case 'g': case 't': case 'd': case 'p': case 'b': return Kind::Burst;
    case 'f': case 'v': case 'h': return Kind::Breath;
    case 'm': case 'n': return Kind::Nasal;
    case 'w': *shape = Vowel::UW; return Kind::Glide;
    case 'y': case 'j': *shape = Vowel::IY; return Kind::Glide;
    case 'r': *shape = Vowel::ER; return Kind::Glide;
    case 'l': *shape = Vowel::Lateral; return Kind::Glide;
    default: return Kind::Rest;
    }
}

struct Group {
    size_t begin, end;  // letters [begin, end)
};

std::vector<Group> VowelGroups(const std::string& w) {
    std::vector<Group> groups;
    for (size_t i = 0; i < w.size();) {
        if (!IsVowelAt(w, i)) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < w.size() && IsVowelAt(w, j)) ++j;
        // Two syllables in one group: "se-ri-ous", "ra-di-o" (but "-tion", "-cious" are one),
        // and "go-ing", "say-ing".
        const char before = i > 0 ? w[i - 1] : 0;
        if (j - i >= 2 && w[i] == 'i' && (w[i + 1] == 'o' || w[i + 1] == 'a') && i > 0 &&
            before != 't' && before != 's' && before != 'c' && before != 'x') {
            groups.push_back({i, i + 1});
            i = i + 1;
        } else if (j - i >= 2 && w[j - 1] == 'i' && w.compare(j, 2, "ng") == 0) {
            groups.push_back({i, j - 1});
            i = j - 1;
        }
        groups.push_back({i, j});
        i = j;
    }
    // A silent final "e" ("rude", "please", "welcomed", "makes"), but not "-le" after a
    // consonant ("table") and not in a word of one group ("the").
    if (groups.size() >= 2) {
        const Group& last = groups.back();
        const bool single = last.end - last.begin == 1 && w[last.begin] == 'e';
        const size_t tail = w.size() - last.end;
        const char before = last.begin > 0 ? w[last.begin - 1] : 0;
        const char before2 = last.begin > 1 ? w[last.begin - 2] : 0;
        bool silent = false;
        if (single && tail == 0) silent = !(before == 'l' && before2 && !IsVowelAt(w, last.begin - 2));
        if (single && tail == 1 && w.back() == 'd') silent = before != 't' && before != 'd';
        if (single && tail == 1 && w.back() == 's')
            silent = before != 's' && before != 'z' && before != 'c' && before != 'g' && before != 'x' && before != 'h';
        if (silent) groups.pop_back();
    }
    return groups;
}

// The vowel a group of letters is said as; `longForm` for a group lengthened by a silent e.
void ChooseVowel(const std::string& w, const Group& g, bool longForm, bool lastGroup, Syllable& s) {
    const std::string_view letters(w.data() + g.begin, g.end - g.begin);
    const char after = g.end < w.size() ? w[g.end] : 0;
    const bool rColoured = after == 'r' && (g.end + 1 >= w.size() || !IsVowelAt(w, g.end + 1) || lastGroup);
    const bool wordEnd = g.end == w.size() || (g.end + 1 == w.size() && after == 'h');
    auto set = [&](Vowel a, Vowel b) {
        s.from = a;
        s.to = b;
    };
    auto set1 = [&](Vowel a) { set(a, a); };

    if (letters.size() >= 2) {
        const std::string_view two = letters.substr(0, 2);
        if (two == "ee" || two == "ea" || two == "ie" || two == "ey") return set1(rColoured ? Vowel::ER : Vowel::IY);
        if (two == "oo") return set1(Vowel::UW);
        if (two == "ou" || two == "ow") return set(Vowel::AA, Vowel::UH);
        if (two == "ai" || two == "ay" || two == "ei") return set(Vowel::EH, Vowel::IY);
        if (two == "oi" || two == "oy") return set(Vowel::AO, Vowel::IY);
        if (two == "au" || two == "aw") return set1(Vowel::AO);
        if (two == "ue" || two == "ew" || two == "eu" || two == "ui") return set1(Vowel::UW);
        if (two == "io" || two == "ia") return set(Vowel::IY, Vowel::AX);
        if (two == "oa") return set1(Vowel::OW);
        if (two == "ye") return set1(Vowel::EH);
    }
    const char c = letters[0];
    const bool igh = w.compare(g.end, 2, "gh") == 0;
    switch (c) {
    case 'a':
        if (rColoured) return set1(Vowel::AA);
        return longForm ? set(Vowel::EH, Vowel::IY) : set1(Vowel::AE);
    case 'e':
        if (rColoured) return set1(Vowel::ER);
        return longForm || (wordEnd && w.size() <= 3) ? set1(Vowel::IY) : set1(Vowel::EH);
    case 'i':
        if (rColoured) return set1(Vowel::ER);
        return longForm || igh || w == "i" ? set(Vowel::AA, Vowel::IY) : set1(Vowel::IH);
    case 'o':
        if (rColoured) return set1(Vowel::AO);
        return longForm || wordEnd ? set1(Vowel::OW) : set1(Vowel::AO);
    case 'u':
        if (rColoured) return set1(Vowel::ER);
        return longForm ? set1(Vowel::UW) : set1(Vowel::AH);
    case 'y':
        // "my", "by" are long; "really", "party" end on "ee".
        return g.begin == 1 && w.size() <= 3 ? set(Vowel::AA, Vowel::IY) : set1(Vowel::IY);
    default: return set1(Vowel::AX);
    }
}

float StretchOf(const std::string& w) {
    int run = 1, longest = 1;
    for (size_t i = 1; i < w.size(); ++i) {
        run = w[i] == w[i - 1] ? run + 1 : 1;
        // A doubled letter inside a word is spelling ("sitting"); at the end it is drawn out.
        if (i + 1 == w.size() || run >= 3) longest = std::max(longest, run);
    }
    return 1.0f + 0.35f * static_cast<float>(longest - 1);
}

std::vector<Syllable> SyllablesOf(const std::string& w) {
    std::vector<Syllable> out;
    const std::vector<Group> groups = VowelGroups(w);
    const float stretch = StretchOf(w);
    if (groups.empty()) {
        // "hmm", "grr", "shh": one voiced sound.
        Syllable s;
        s.hum = true;
        s.from = s.to = w.find('r') != std::string::npos ? Vowel::ER : Vowel::NasalHum;
        if (!w.empty()) s.onset = ConsonantKind(w, 0, &s.onsetShape);
        if (s.onset == Kind::Nasal) s.onset = Kind::Rest;
        s.stretch = stretch;
        s.stressed = true;
        out.push_back(s);
        return out;
    }
    // The last group is lengthened by a silent e that VowelGroups dropped ("take", "rude").
    const bool silentE = w.size() >= 3 && w.back() == 'e' && groups.back().end + 2 == w.size() &&
                         groups.back().end - groups.back().begin == 1;
    for (size_t k = 0; k < groups.size(); ++k) {
        const Group& g = groups[k];
        Syllable s;
        // Onset: every consonant before the first group; later, the last consonant before it.
        const size_t from = k == 0 ? 0 : g.begin - 1;
        if (g.begin > 0 && (k == 0 || g.begin - 1 >= groups[k - 1].end)) {
            s.onset = ConsonantKind(w, from, &s.onsetShape);
            // "sh", "ch", "th": the pair decides, even when the pair is split across syllables.
            if (k > 0 && from > 0 && w[from] == 'h') {
                Vowel unused;
                const Kind pair = ConsonantKind(w, from - 1, &unused);
                if (pair == Kind::Shush || pair == Kind::Breath) s.onset = pair;
            }
        }
        const bool last = k + 1 == groups.size();
        ChooseVowel(w, g, last && silentE, last, s);
        if (last) {
            // The sound the word ends on.
            size_t end = w.size();
            if (silentE || (w.back() == 'e' && end > g.end)) --end;
            for (size_t i = end; i > g.end; --i) {
                Vowel unused;
                const Kind kind = ConsonantKind(w, i - 1, &unused);
                if (kind == Kind::Glide || kind == Kind::Rest) continue;
                s.coda = kind;
                break;
            }
            s.stretch = stretch;
        }
        s.stressed = k == 0;
        out.push_back(s);
    }
    return out;
}

std::vector<Word> WordsOf(std::string_view line) {
    std::vector<Word> words;
    std::string letters;
    auto flush = [&] {
        if (letters.empty()) return;
        words.push_back({SyllablesOf(letters), Pause::Word, 0});
        letters.clear();
    };
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            letters.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
            ++i;
            continue;
        }
        if (c == '\'' && !letters.empty()) {  // "don't", "that's": one word
            ++i;
            continue;
        }
        flush();
        // Everything up to the next letter is one pause; its marks say how long.
        size_t j = i;
        int dots = 0;
        bool stop = false, comma = false, hyphen = false;
        char mark = 0;
        while (j < line.size() && !std::isalpha(static_cast<unsigned char>(line[j]))) {
            const char p = line[j];
            if (p == '.') ++dots;
            if (p == '.' || p == '!' || p == '?' || p == ';' || p == ':') stop = true;
            if (p == ',') comma = true;
            if (p == '-') hyphen = true;
            if (p == '?') mark = '?';
            if (p == '!' && mark != '?') mark = '!';
            ++j;
        }
        if (!words.empty()) {
            Word& w = words.back();
            w.after = dots >= 2 ? Pause::Ellipsis : stop ? Pause::Stop : comma ? Pause::Comma : hyphen ? Pause::Hyphen : Pause::Word;
            w.mark = mark;
        }
        i = j;
    }
    flush();
    if (!words.empty()) words.back().after = Pause::End;
    return words;
}

// ---- The plan -------------------------------------------------------------------------------

struct Segment {
    Kind kind = Kind::Rest;
    float seconds = 0;
    Vowel from = Vowel::AX, to = Vowel::AX;
    float pitchFrom = 1, pitchTo = 1;   // relative to the speaker's pitch
    float loud = 1;
};

constexpr float kLeadIn = 0.02f;
constexpr float kTail = 0.12f;  // the last resonance dies away

float ConsonantSeconds(Kind kind, const Timbre& t) {
    const float pace = t.syllable / 0.16f;
    switch (kind) {
    case Kind::Hiss: return 0.065f * pace * t.hiss;
    case Kind::Shush: return 0.07f * pace * t.hiss;
    case Kind::Breath: return 0.045f * pace;
    case Kind::Burst: return 0.04f * pace;
    case Kind::Nasal: return 0.05f * pace;
    case Kind::Glide: return 0.04f * pace;
    case Kind::Snap: return 0.09f;
    default: return 0;
    }
}

float PauseSeconds(Pause p, const Timbre& t) {
    const float pace = t.syllable / 0.16f;
    switch (p) {
    case Pause::Word: return 0.025f * pace;
    case Pause::Hyphen: return 0.05f * pace;
    case Pause::Comma: return 0.13f * pace;
    case Pause::Stop: return 0.2f * pace;
    case Pause::Ellipsis: return 0.28f * pace;
    case Pause::End: return 0;
    }
    return 0;
}

// The timed plan of a line. Its lengths depend on the text and the timbre only; `rng` (when
// given) shapes the tune and the loudness.
std::vector<Segment> Plan(const Timbre& t, std::string_view line, Rng* rng) {
    const std::vector<Word> words = WordsOf(line);
    std::vector<Segment> plan;
    plan.push_back({Kind::Rest, kLeadIn});
    if (t.snap) plan.push_back({Kind::Snap, ConsonantSeconds(Kind::Snap, t)});

    int total = 0;
    for (const Word& w : words) total += static_cast<int>(w.syllables.size());
    auto tune = [&](float f) { return 1 + (f - 1) * t.span; };
    int n = 0;
    for (size_t wi = 0; wi < words.size(); ++wi) {
        const Word& w = words[wi];
        // The word that carries a "!" is said louder; a question rises on its last syllable.
        const bool phraseEnd = w.after != Pause::Word && w.after != Pause::Hyphen;
        const char mark = w.mark;
        for (size_t si = 0; si < w.syllables.size(); ++si, ++n) {
            const Syllable& s = w.syllables[si];
            const bool final = phraseEnd && si + 1 == w.syllables.size();
            const float x = total > 1 ? static_cast<float>(n) / static_cast<float>(total - 1) : 0.0f;
            float pitch = 1.06f - 0.12f * x;
            if (s.stressed) pitch *= 1.06f;
            float loud = s.stressed ? 1.0f : 0.78f;
            if (rng) {
                pitch *= 1 + 0.035f * rng->Signed();
                loud *= 1 + 0.08f * rng->Signed();
            }
            float glideTo = pitch * 0.98f;
            if (final && mark == '?') glideTo = pitch * 1.3f;
            else if (final && mark == '!') {
                pitch *= 1.12f;
                glideTo = pitch * 0.86f;
                loud *= 1.15f;
            } else if (final) {
                glideTo = pitch * 0.9f;
            }
            if (w.mark == '!') loud *= 1.1f;
            glideTo *= 1 + t.hoot;

            if (s.onset != Kind::Rest) {
                Segment c{s.onset, ConsonantSeconds(s.onset, t)};
                c.from = c.to = s.onset == Kind::Glide ? s.onsetShape : s.from;
                c.pitchFrom = c.pitchTo = tune(pitch);
                c.loud = loud;
                plan.push_back(c);
            }
            Segment v{s.hum && s.from == Vowel::NasalHum ? Kind::Nasal : Kind::Vowel,
                      t.syllable * 0.78f * (s.stressed ? 1.12f : 0.9f) * (final ? 1.55f : 1.0f) * s.stretch};
            v.from = s.from;
            v.to = s.to;
            v.pitchFrom = tune(pitch);
            v.pitchTo = tune(glideTo);
            v.loud = loud;
            plan.push_back(v);
            if (s.coda != Kind::Rest && si + 1 == w.syllables.size()) {
                Segment c{s.coda, ConsonantSeconds(s.coda, t) * 0.8f};
                c.from = c.to = s.to;
                c.pitchFrom = c.pitchTo = tune(glideTo);
                c.loud = loud * 0.8f;
                plan.push_back(c);
            }
        }
        if (w.after != Pause::End) plan.push_back({Kind::Rest, PauseSeconds(w.after, t)});
    }
    plan.push_back({Kind::Rest, kTail});

    // Fit the line between the shortest and the longest: a quick line is drawn out on its
    // vowels, a long one is said faster throughout.
    float length = 0, vowels = 0;
    for (const Segment& s : plan) {
        length += s.seconds;
        if (s.kind == Kind::Vowel || s.kind == Kind::Nasal) vowels += s.seconds;
    }
    if (length > kLongestLine) {
        const float k = kLongestLine / length;
        for (Segment& s : plan) s.seconds *= k;
    } else if (length < kShortestLine && vowels > 0) {
        const float k = 1 + (kShortestLine - length) / vowels;
        for (Segment& s : plan)
            if (s.kind == Kind::Vowel || s.kind == Kind::Nasal) s.seconds *= k;
    }
    return plan;
}

size_t FramesOf(const std::vector<Segment>& plan) {
    double seconds = 0;
    for (const Segment& s : plan) seconds += s.seconds;
    return FramesFor(seconds);
}

// ---- The synth --------------------------------------------------------------------------------

// What the mouth does at one moment.
struct Targets {
    float voice = 0, noise = 0;     // loudness of the buzz and of the consonant noise
    float noiseHz = 3000, noiseQ = 1;
    Formants f{500, 1500, 2500};
    float pitch = 1;
};

Targets TargetsAt(const Segment& s, float u) {
    Targets t;
    const Formants a = FormantsOf(s.from), b = FormantsOf(s.to);
    const float m = Smooth(0.15f, 0.85f, u);
    t.f = {Lerp(a.f1, b.f1, m), Lerp(a.f2, b.f2, m), Lerp(a.f3, b.f3, m)};
    t.pitch = Lerp(s.pitchFrom, s.pitchTo, u);
    switch (s.kind) {
    case Kind::Rest: break;
    case Kind::Vowel: t.voice = s.loud; break;
    case Kind::Nasal:
        t.voice = 0.5f * s.loud;
        t.f = FormantsOf(Vowel::NasalHum);
        break;
    case Kind::Glide:
        t.voice = 0.55f * s.loud;
        t.f.f1 *= 0.7f;
        break;
    case Kind::Hiss:
        t.noise = 0.3f * s.loud * Smooth(0, 0.3f, u) * (1 - Smooth(0.7f, 1, u));
        t.noiseHz = 6500;
        t.noiseQ = 2.5f;
        break;
    case Kind::Shush:
        t.noise = 0.3f * s.loud * Smooth(0, 0.3f, u) * (1 - Smooth(0.7f, 1, u));
        t.noiseHz = 2800;
        t.noiseQ = 2;
        break;
    case Kind::Breath:
        t.noise = 0.15f * s.loud;
        t.noiseHz = 1600;
        t.noiseQ = 0.7f;
        break;
    case Kind::Burst:
        // A closure, then the release.
        t.noise = u > 0.55f && u < 0.85f ? 0.4f * s.loud : 0.0f;
        t.noiseHz = 2400;
        t.noiseQ = 1.2f;
        break;
    case Kind::Snap:
        t.noise = u < 0.12f ? 0.6f : 0.0f;
        t.noiseHz = 1700;
        t.noiseQ = 5;
        break;
    }
    return t;
}

} // namespace

const Timbre& TimbreOf(std::string_view speaker) {
    struct Entry {
        std::string_view speaker;
        Timbre timbre;
    };
    // clang-format off
    static const Entry kTimbres[] = {
        {"man",        {.pitch = 105, .span = 1.0f,  .formants = 1.0f,  .syllable = 0.165f, .breath = 0.08f, .bright = 0.45f}},
        {"woman",      {.pitch = 225, .span = 1.35f, .formants = 1.17f, .syllable = 0.15f,  .breath = 0.16f, .bright = 0.55f}},
        {"waitress",   {.pitch = 180, .span = 1.1f,  .formants = 1.12f, .syllable = 0.145f, .breath = 0.1f,  .bright = 0.65f}},
        {"family",     {.pitch = 300, .span = 1.6f,  .formants = 1.3f,  .syllable = 0.14f,  .breath = 0.12f, .bright = 0.6f}},
        {"croc",       {.pitch = 65,  .span = 0.8f,  .formants = 0.86f, .syllable = 0.18f,  .breath = 0.35f, .growl = 0.25f,
                        .bright = 0.5f, .hiss = 1.8f, .snap = true}},
        {"lion",       {.pitch = 80,  .span = 1.1f,  .formants = 0.8f,  .syllable = 0.19f,  .breath = 0.22f, .growl = 0.7f,
                        .bright = 0.55f}},
        {"gorilla",    {.pitch = 120, .span = 1.4f,  .formants = 0.74f, .syllable = 0.2f,   .breath = 0.1f,  .growl = 0.3f,
                        .bright = 0.3f, .rounded = 0.5f, .hoot = 0.25f}},
        {"supervisor", {.pitch = 140, .span = 0.5f,  .formants = 0.97f, .syllable = 0.15f,  .breath = 0.05f, .bright = 0.8f,
                        .nasal = 0.55f}},
    };
    // clang-format on
    for (const Entry& e : kTimbres)
        if (e.speaker == speaker) return e.timbre;
    static const Timbre kAnyone{};
    return kAnyone;
}

int CountSyllables(std::string_view line) {
    int n = 0;
    for (const Word& w : WordsOf(line)) n += static_cast<int>(w.syllables.size());
    return n;
}

size_t LineFrames(const Timbre& timbre, std::string_view line) { return FramesOf(Plan(timbre, line, nullptr)); }

std::vector<float> SpeakLine(const Timbre& timbre, std::string_view line, uint32_t seed) {
    Rng rng(seed);
    const std::vector<Segment> plan = Plan(timbre, line, &rng);
    const size_t frames = FramesOf(plan);
    std::vector<float> out(frames);

    constexpr size_t kBlock = 32;  // the mouth moves every 1.5 ms, the samples in between
    const float blockSeconds = static_cast<float>(kBlock) / kRate;
    const float formantGlide = 1 - std::exp(-blockSeconds / 0.018f);
    const float pitchGlide = 1 - std::exp(-blockSeconds / 0.03f);

    Resonator r1, r2, r3, nose;
    Svf noiseBand;
    OnePole voiceLevel, noiseLevel, tilt;
    voiceLevel.SetTime(0.006f);
    noiseLevel.SetTime(0.0025f);
    tilt.SetCutoff(1200 + 5000 * timbre.bright);
    nose.Set(260 * timbre.formants, 90);
    const Formants round = FormantsOf(Vowel::UW);

    Formants f = FormantsOf(Vowel::AX);
    float pitch = 1;
    float phase = 0, prevFlow = 0, periodGain = 1;
    bool weakPeriod = false;
    float flutter = 0;
    size_t seg = 0;
    double segStart = 0;

    for (size_t block = 0; block < frames; block += kBlock) {
        const double now = static_cast<double>(block) / kRate;
        while (seg + 1 < plan.size() && now >= segStart + plan[seg].seconds) {
            segStart += plan[seg].seconds;
            ++seg;
        }
        const Segment& s = plan[seg];
        const float u = s.seconds > 0 ? Clamp01(static_cast<float>((now - segStart) / s.seconds)) : 1.0f;
        Targets t = TargetsAt(s, u);
        if (timbre.rounded > 0) {
            t.f.f1 = Lerp(t.f.f1, round.f1, timbre.rounded);
            t.f.f2 = Lerp(t.f.f2, round.f2, timbre.rounded);
        }
        f.f1 += formantGlide * (t.f.f1 - f.f1);
        f.f2 += formantGlide * (t.f.f2 - f.f2);
        f.f3 += formantGlide * (t.f.f3 - f.f3);
        pitch += pitchGlide * (t.pitch - pitch);
        const float k = timbre.formants;
        r1.Set(f.f1 * k, 80 + 0.08f * f.f1);
        r2.Set(f.f2 * k, 100 + 0.06f * f.f2);
        r3.Set(f.f3 * k, 150 + 0.05f * f.f3);
        noiseBand.Set(t.noiseHz * std::sqrt(k), t.noiseQ);
        const float f0 = timbre.pitch * pitch;
        const float buzzScale = kRate / f0 * 0.12f;  // the pulse's slope, the same at any pitch
        const bool hissing = t.noise > 0 || noiseLevel.y > 1e-4f;

        const size_t end = std::min(frames, block + kBlock);
        for (size_t i = block; i < end; ++i) {
            // The buzz: a Rosenberg glottal pulse, differentiated (its sharp closing edge is
            // what makes a voice bright), period by period a little irregular.
            phase += f0 * (1 + flutter) / kRate;
            if (phase >= 1) {
                phase -= 1;
                weakPeriod = !weakPeriod;
                periodGain = weakPeriod ? 1 - 0.6f * timbre.growl : 1.0f;
                flutter = (0.006f + 0.04f * timbre.growl) * rng.Signed();
            }
            constexpr float kRise = 0.42f, kFall = 0.18f;
            float flow = 0;
            if (phase < kRise)
                flow = 0.5f * (1 - Sine(0.5f * phase / kRise + 0.25f));
            else if (phase < kRise + kFall)
                flow = Sine(0.25f * (phase - kRise) / kFall + 0.25f);
            const float buzz = (flow - prevFlow) * buzzScale * periodGain;
            prevFlow = flow;

            const float noise = rng.Signed();
            const float v = voiceLevel(t.voice);
            const float source = tilt(buzz) * v + noise * v * timbre.breath * 0.6f;
            // The second and third formants strong: they carry the vowels above a fart's band.
            float y = 0.8f * r1(source) + 1.8f * r2(source) + 1.3f * r3(source);
            if (timbre.nasal > 0) y += timbre.nasal * nose(source) * 1.5f;
            if (hissing) y += noiseLevel(t.noise) * noiseBand(noise).band;
            out[i] = y;
        }
    }
    if (timbre.growl > 0) {
        // A growl's flutter on the loudness, about 30 times a second.
        for (size_t i = 0; i < frames; ++i) {
            const float tSec = static_cast<float>(i) / kRate;
            out[i] *= 1 - 0.35f * timbre.growl * (0.5f + 0.5f * Sine(29 * tSec));
        }
    }
    // Below 200 Hz a voice only muddies the mix (and a phone's speaker drops it anyway).
    Svf low1, low2;
    low1.Set(200, 0.7f);
    low2.Set(200, 0.7f);
    for (float& v : out) v = low2(low1(v).high).high;
    FadeEnds(out, 0.004f, 0.03f);
    return out;
}

} // namespace audio
