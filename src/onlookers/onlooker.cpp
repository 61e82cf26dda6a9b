// The casts: who each onlooker of each kind of watch is, and the field names of his parts.
#include "onlookers/onlooker.h"

#include <algorithm>

#include "engine/random.h"

using engine::Random;
using CaptionType = CharacterCaption::CharacterCaptionType;

// Only a Pool draw touches `pool` and only a Fresh draw reads `last`, so the other kinds leave
// both alone.
int32_t Onlooker::Draw(const LineDraw& how, std::vector<int32_t>& pool, int32_t last) {
    switch (how.kind) {
    case LineDraw::Fixed: return how.from;
    case LineDraw::Any: return Random::Range(how.from, how.to);
    // Redraws until the line differs from `last`, so the range must hold at least two lines or the
    // loop could never end. A `last` outside the range, such as -1, lets the first draw stand.
    case LineDraw::Fresh: {
        int32_t line = Random::Range(how.from, how.to);
        while (line == last) line = Random::Range(how.from, how.to);
        return line;
    }
    case LineDraw::Pool: {
        // An empty pool starts a new run: with `from` 6 and `to` 12 it is refilled with 6 to 11.
        // The last line of one run may therefore also open the next.
        if (pool.empty())
            for (int32_t i = how.from; i < how.to; ++i) pool.push_back(i);
        const int p = Random::Range(0, static_cast<int>(pool.size()));
        // Read before the erase, which shifts the later entries down over position `p`.
        const int32_t value = pool[static_cast<size_t>(p)];
        pool.erase(pool.begin() + p);
        return value;
    }
    }
    return how.from;
}

// The meter gets a fraction: 1.5 s seen plus 0.5 s more with an `eye` of 2 sets it to 1 and
// returns true. `eye` must not be zero, and `watchTimer` is not capped here.
bool Onlooker::Watch(float seconds, float eye) {
    watchTimer += seconds;
    meter->SetValue(watchTimer / eye);
    return watchTimer >= eye;
}

// Unlike in Watch, the meter gets plain seconds, floored at zero: 0.5 s less 0.75 s gives 0. The
// result is read back from the meter, so it follows the value the meter holds after SetValue.
bool Onlooker::Calm(float seconds) {
    watchTimer = std::max(0.0f, watchTimer - seconds);
    meter->SetValue(watchTimer);
    return meter->value() > 0;
}

// A seated onlooker gets "TurnHead" true, the supervisor "LookBack" false; TurnAway sets the same
// parameter to the opposite value.
void Onlooker::TurnToPlayer() { animator->SetBool(looksBack ? "LookBack" : "TurnHead", !looksBack); }

void Onlooker::StartWatching() { meter->gameObject().SetActive(true); }

void Onlooker::TurnAway() {
    meter->gameObject().SetActive(false);
    animator->SetBool(looksBack ? "LookBack" : "TurnHead", looksBack);
}

// Switches the drawing components, not the object, whose active state belongs to StartWatching and
// TurnAway. An onlooker without a meter is skipped.
void Onlooker::ShowMeterWhile(bool watched) {
    if (!meter) return;
    const bool tells = watched || meter->value() > meter->minValue;
    meter->enabled = tells;
    if (auto* pill = meter->gameObject().GetComponent<engine::Image>()) pill->enabled = tells;
}

// The pool names are null for onlookers who don't draw from pools, and a null pointer must not
// reach the string comparison.
bool OnlookerNames::Has(std::string_view fieldName) const {
    for (const char* name : {animator, meter, watchTimer, clips, remarkPool, verdictPool})
        if (name && fieldName == name) return true;
    return false;
}

namespace {

// clang-format off
// animator, meter, watch timer, clips, remark pool, verdict pool
constexpr OnlookerNames kMan{"manAnimController", "leftPersonSlider", "pointerDownTimerLeftCharacter", "maleSounds",
                             "availableIndecesMaleSuspicious", "availableIndecesMaleBusted"};
constexpr OnlookerNames kWoman{"womanAnimController", "rightPersonSlider", "pointerDownTimerRightCharacter", "femaleSounds",
                               "availableIndecesFemaleSuspicious", "availableIndecesFemaleBusted"};
constexpr OnlookerNames kWaitress{"waitressAnimController", "middlePersonSlider", "pointerDownTimerMiddleCharacter",
                                  "waitressSounds", "availableIndecesWaitressSuspicious", "availableIndecesWaitressBusted"};
constexpr OnlookerNames kLeftCustomer{"leftCustomerAnimController", "leftCharacterSlider", "pointerDownTimerLeftCharacter",
                                      "leftCustomerSounds", nullptr, nullptr};
constexpr OnlookerNames kRightCustomer{"rightCustomerAnimController", "rightCharacterSlider", "pointerDownTimerRightCharacter",
                                       "rightCustomerSounds", nullptr, nullptr};
constexpr OnlookerNames kMiddle1{"middleCharacterAnimController1", "middleCharacterSlider1", "pointerDownTimerMiddle1Character",
                                 "midddleCharacter1Sounds", nullptr, nullptr};
constexpr OnlookerNames kMiddle2{"middleCharacterAnimController2", "middleCharacterSlider2", "pointerDownTimerMiddle2Character",
                                 "midddleCharacter2Sounds", nullptr, nullptr};
// The watch timer's name is shared with the man and the left customer, so a field name singles out
// an onlooker only within one cast.
constexpr OnlookerNames kSupervisor{"supervisorAnimController", "supervisorCharacterSlider", "pointerDownTimerLeftCharacter",
                                    "supervisorSounds", nullptr, nullptr};
// clang-format on

constexpr int kRemarks = 0;   // levels 1-2: remark clips 0 to 5...
constexpr int kVerdicts = 6;  // ...and verdict clips 6 to 11

// Leaves the scene's parts null or empty. `names` is kept by address, so it must outlive the
// onlooker, as the constants above do.
Onlooker Who(const OnlookerNames& names, LineDraw remark, LineDraw verdict, bool glanceRight, bool announced = false,
             const char* face = "CaughtButNotSuspicious") {
    Onlooker o;
    o.names = &names;
    o.remark = remark;
    o.verdict = verdict;
    o.glanceRight = glanceRight;
    o.announced = announced;
    o.face = face;
    return o;
}

Onlooker Captioned(Onlooker o, CaptionType type, int anchor) {
    o.captioned = true;
    o.captionType = type;
    o.anchor = anchor;
    return o;
}

} // namespace

// The position in the returned list is the customerIndex, so reordering the entries would give an
// index to someone else.
std::vector<Onlooker> CastOf(WatchKind watch) {
    switch (watch) {
    case WatchKind::Seated:  // the man on the left, the woman on the right
        return {Captioned(Who(kMan, FromPool(kRemarks), FromPool(kVerdicts), false), CaptionType::BlackMale, 1),
                Captioned(Who(kWoman, FromPool(kRemarks), FromPool(kVerdicts), true), CaptionType::Female, 3)};
    case WatchKind::Zoo:  // the left customer has one remark and one verdict; the middle two are announced
        return {Who(kLeftCustomer, Always(0), Always(1), false), Who(kRightCustomer, FreshOf(0, 6), AnyOf(6, 12), true),
                Who(kMiddle1, FreshOf(0, 6), AnyOf(6, 10), false, true),
                Who(kMiddle2, FreshOf(0, 6), AnyOf(6, 9), true, true)};
    case WatchKind::Supervisor: {
        // Clips 0 to 8 are his remarks and 9 to 17 his verdicts.
        Onlooker supervisor = Who(kSupervisor, FreshOf(0, 9), AnyOf(9, 18), false, false, "IsSuspicious");
        supervisor.looksBack = true;
        return {supervisor};
    }
    }
    return {};
}

// Built apart from CastOf, so she has no customerIndex in the seated cast.
Onlooker WaitressOnlooker() {
    return Captioned(Who(kWaitress, FromPool(kRemarks), FromPool(kVerdicts), false), CaptionType::Waitress, 0);
}
