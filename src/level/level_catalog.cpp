// The level catalogue. Read an entry to see everything one level does its own way; read a
// column of the rules to see how the levels differ on one point.
#include "level/level_catalog.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "level/game_managers.h"
#include "services/build_settings.h"

namespace {

// Gives each catalogue entry a plain function that finds the live controller of its class, so the
// table can name a controller before one exists: Instance is read at each call, not when the table
// is built. Levels 1 and 2 both use the GameManager instantiation, so a controller found through
// either entry does not tell which of the two is being played; its rules do.
template <class Controller>
LevelController* RunningOf() {
    // Null when no controller of this class is registered, so a caller has to test the result.
    return Controller::Instance.Get();
}

// clang-format off
const LevelEntry kBuiltIn[] = {
    // level 1: the restaurant
    {.sceneName = "Level1", .place = "restaurant", .displayName = "Eating out",
     .pitch = "A quiet restaurant, a full plate and a waitress who notices everything.",
     .rules =
        {.someValue = 5, .requiredHoldTime = 1.5f, .multipleValue = 50, .decreaseBy = 50,
         .characterTargetPos = {20, 600, 0}, .firstWatchDelay = 2, .supervisorWatchesFromStart = false,
         .seatedFromCharacters = true, .waitressSeatUsesOwnHeight = false, .remembersCoupleGirl = false, .playerSitsInRow = true,
         .hasWaitress = true, .hasBird = false,
         .mover = MoverKind::Waitress, .moverSpeed = 100, .birdTargetPos = {}, .birdDefaultPos = {},
         .birdKeyShortcut = false, .watch = WatchKind::Seated, .nextWatchFrom = 5, .nextWatchTo = 5,
         .liftsLeg = true, .imagesHiddenOnHold = true, .bubblesInsteadOfParticles = false,
         .mediumClip = false, .resetsMediumClip = false, .playsFartOnlyIfSilent = false,
         .hidesBurpEffect = true, .hidesAnimatorEffect = true, .holdPeriodClearsHold = true,
         .checksSuspicionRecovery = false, .gameOverFigure = false, .figuresStandInForOnlookers = false,
         .showsInterstitial = true, .hasNextLevel = true,
         .rawFood = false, .foodTutorial = true, .rawFoodTutorial = false, .birdTutorial = false,
         .foodShowTime = 1.8f, .ultraFartHandBackDelay = 1.5f, .ultraFartCloudAtOnce = false,
         .movesCloudInUltraFart = true, .ultraFartCloudPosition = {20, -65, -1},
         .cloudPositionAfterUltraFart = {20, -192.5f, -1}, .blastSpeed = 1500,
         .hasToiletCharacters = false},
     .backgroundLoop = "bg_restaurant", .running = RunningOf<GameManager>},
    // level 2: the pools
    {.sceneName = "Level2", .place = "pools", .displayName = "The pools",
     .pitch = "Bubbles give you away. Can you hold it in the water?",
     .rules =
        {.someValue = 5, .requiredHoldTime = 1.5f, .multipleValue = 50, .decreaseBy = 50,
         .characterTargetPos = {20, 600, 0}, .firstWatchDelay = 2, .supervisorWatchesFromStart = false,
         .seatedFromCharacters = true, .waitressSeatUsesOwnHeight = true, .remembersCoupleGirl = true, .playerSitsInRow = true,
         .hasWaitress = true, .hasBird = false,
         .mover = MoverKind::Waitress, .moverSpeed = 100, .birdTargetPos = {}, .birdDefaultPos = {},
         .birdKeyShortcut = false, .watch = WatchKind::Seated, .nextWatchFrom = 3, .nextWatchTo = 6,
         .liftsLeg = false, .imagesHiddenOnHold = false, .bubblesInsteadOfParticles = true,
         .mediumClip = true, .resetsMediumClip = false, .playsFartOnlyIfSilent = false,
         .hidesBurpEffect = true, .hidesAnimatorEffect = true, .holdPeriodClearsHold = true,
         .checksSuspicionRecovery = false, .gameOverFigure = true, .figuresStandInForOnlookers = true,
         .showsInterstitial = true, .hasNextLevel = true,
         .rawFood = true, .foodTutorial = false, .rawFoodTutorial = true, .birdTutorial = false,
         .foodShowTime = 1.8f, .ultraFartHandBackDelay = 0, .ultraFartCloudAtOnce = true,
         .movesCloudInUltraFart = false, .ultraFartCloudPosition = {}, .cloudPositionAfterUltraFart = {},
         .blastSpeed = 1500, .hasToiletCharacters = false},
     .backgroundLoop = "bg_pools", .running = RunningOf<GameManager>},
    // level 3: the zoo
    {.sceneName = "Level3", .place = "zoo", .displayName = "The zoo",
     .pitch = "The animals do not mind. The visitors do.",
     .rules =
        {.someValue = 10, .requiredHoldTime = 1.2f, .multipleValue = 50, .decreaseBy = 50,
         .characterTargetPos = {20, 600, 0}, .firstWatchDelay = 2, .supervisorWatchesFromStart = false,
         .seatedFromCharacters = false, .waitressSeatUsesOwnHeight = false, .remembersCoupleGirl = false, .playerSitsInRow = false,
         .hasWaitress = false, .hasBird = true,
         .mover = MoverKind::Bird, .moverSpeed = 830, .birdTargetPos = {1000, 155, 0},
         .birdDefaultPos = {-1000, 155, 0}, .birdKeyShortcut = false, .watch = WatchKind::Zoo, .nextWatchFrom = 0, .nextWatchTo = 0,
         .liftsLeg = true, .imagesHiddenOnHold = false, .bubblesInsteadOfParticles = false,
         .mediumClip = true, .resetsMediumClip = true, .playsFartOnlyIfSilent = true,
         .hidesBurpEffect = false, .hidesAnimatorEffect = true, .holdPeriodClearsHold = false,
         .checksSuspicionRecovery = true, .gameOverFigure = false, .figuresStandInForOnlookers = false,
         .showsInterstitial = false, .hasNextLevel = true,
         .rawFood = true, .foodTutorial = false, .rawFoodTutorial = false, .birdTutorial = true,
         .foodShowTime = 1.25f, .ultraFartHandBackDelay = 0, .ultraFartCloudAtOnce = false,
         .movesCloudInUltraFart = true, .ultraFartCloudPosition = {32, -40, -1},
         .cloudPositionAfterUltraFart = {32, -50, -1}, .blastSpeed = 1500,
         .hasToiletCharacters = false},
     .backgroundLoop = "bg_zoo", .running = RunningOf<GameManagerLevel3>},
    // level 4: the office
    {.sceneName = "Level4", .place = "office", .displayName = "The job",
     .pitch = "Sneak past the supervisor, one cubicle at a time.",
     .rules =
        {.someValue = 8, .requiredHoldTime = 1.5f, .multipleValue = 100, .decreaseBy = 50,
         .characterTargetPos = {0, 1000, 0}, .firstWatchDelay = 4, .supervisorWatchesFromStart = true,
         .seatedFromCharacters = false, .waitressSeatUsesOwnHeight = false, .remembersCoupleGirl = false, .playerSitsInRow = false,
         .hasWaitress = false, .hasBird = true,
         .mover = MoverKind::Bird, .moverSpeed = 750, .birdTargetPos = {1000, 0, 0},
         .birdDefaultPos = {-1000, 0, 0}, .birdKeyShortcut = true, .watch = WatchKind::Supervisor, .nextWatchFrom = 0, .nextWatchTo = 0,
         .liftsLeg = false, .imagesHiddenOnHold = false, .bubblesInsteadOfParticles = false,
         .mediumClip = true, .resetsMediumClip = true, .playsFartOnlyIfSilent = true,
         .hidesBurpEffect = false, .hidesAnimatorEffect = false, .holdPeriodClearsHold = false,
         .checksSuspicionRecovery = true, .gameOverFigure = true, .figuresStandInForOnlookers = false,
         .showsInterstitial = false, .hasNextLevel = false,
         .rawFood = true, .foodTutorial = false, .rawFoodTutorial = false, .birdTutorial = false,
         .foodShowTime = 1, .ultraFartHandBackDelay = 0, .ultraFartCloudAtOnce = false,
         .movesCloudInUltraFart = false, .ultraFartCloudPosition = {}, .cloudPositionAfterUltraFart = {},
         .blastSpeed = 2500, .hasToiletCharacters = true},
     .backgroundLoop = "bg_office", .running = RunningOf<GameManagerLevel4>},
};
// clang-format on

// A built-in level's leaderboard is the build's of its place (src/CMakeLists.txt, SP_LEVEL_LEADERBOARDS).
static_assert(std::size(kBuiltIn) == std::size(build_settings::kLevelLeaderboards),
              "the catalogue and SP_LEVEL_LEADERBOARDS (src/CMakeLists.txt) must list as many levels");

// A level's number is its place in the catalogue, and its rules carry it too; so does its
// leaderboard, unless the entry names its own (a test's level).
void Append(std::vector<LevelEntry>& levels, const LevelEntry& entry) {
    // The entry is copied first because the built-in table is const: the number, the leaderboard
    // and later changes go into the copy.
    levels.push_back(entry);
    LevelEntry& added = levels.back();
    // Taken after the push, so numbers start at 1 and a level sits at index number - 1: the fifth
    // entry gets number 5 at index 4.
    added.number = static_cast<int>(levels.size());
    // Overwrites whatever level the entry's rules carried. GameOver goes from rules().level back
    // to the catalogue to find the leaderboard, so the two numbers must agree.
    added.rules.level = added.number;
    // The bound keeps extra levels from reading past the build's table, which is as long as the
    // built-in list: level 4 reads index 3, while level 5 fails 5 <= 4 and keeps a null
    // leaderboard unless its entry named one.
    if (!added.leaderboard && static_cast<size_t>(added.number) <= std::size(build_settings::kLevelLeaderboards))
        added.leaderboard = build_settings::kLevelLeaderboards[added.number - 1];
}

// The built-in levels, and a test's extra ones after them. Room for the extra ones is made at
// the start: controllers hold their level's rules by address, and adding one must not move them.
constexpr size_t kMostExtraLevels = 8;
// The one mutable catalogue, built on the first call and kept until the program ends. The
// functions below all go through it, so a place given to a level or an extra level added shows in
// every later lookup.
std::vector<LevelEntry>& All() {
    static std::vector<LevelEntry> all = [] {
        std::vector<LevelEntry> levels;
        // Four built-in levels and eight extra make room for 12, so no later push_back within that
        // limit reallocates. The list leaves the lambda by move or in place, which keeps this
        // capacity; a copy of the vector need not.
        levels.reserve(std::size(kBuiltIn) + kMostExtraLevels);
        // The order of the table decides the numbers and with them the leaderboards, so moving an
        // entry renumbers the levels after it.
        for (const LevelEntry& entry : kBuiltIn) Append(levels, entry);
        return levels;
    }();
    return all;
}

} // namespace

// A view with the length of this moment: one taken before an extra level is added does not include
// it, and one taken while it exists must not be used after it is gone.
std::span<const LevelEntry> Levels() { return All(); }
int LevelCount() { return static_cast<int>(All().size()); }

// Index 0 is not a level. With the built-in list alone 1 to 4 pass and 5 fails; an extra level
// makes 5 pass for as long as it lives.
bool IsLevel(int buildIndex) { return buildIndex >= 1 && buildIndex <= LevelCount(); }

// The reference points into the catalogue itself, and a number that is no level gets the rules of
// level 1.
const LevelRules& RulesFor(int level) { return LevelNumbered(level).rules; }

// Falls back instead of failing: 3 gives index 2, while 0, -1 or 99 give index 0, the first level.
// A caller that must tell the difference asks IsLevel first.
const LevelEntry& LevelNumbered(int number) { return All()[static_cast<size_t>(IsLevel(number) ? number - 1 : 0)]; }

// Throws on an unknown number, because the fallback of LevelNumbered would overwrite the first
// level's place here. Only the two place fields change; number, rules and leaderboard stay.
void GiveLevelItsPlace(int number, const LevelPlace& place) {
    if (!IsLevel(number)) throw std::logic_error("no level numbered " + std::to_string(number));
    LevelEntry& level = All()[static_cast<size_t>(number - 1)];
    level.build = place.build;
    level.ultraFartScenery = place.ultraFartScenery;
}

// Adds a level for the lifetime of this object. Several may exist at once, but they must be
// destroyed in reverse order, since the destructor removes whichever level is last.
ExtraLevelForTest::ExtraLevelForTest(const LevelEntry& entry) {
    // Checked before anything is changed: a constructor that throws gets no destructor call to
    // undo its work.
    if (All().size() >= std::size(kBuiltIn) + kMostExtraLevels) throw std::logic_error("too many extra levels at once");
    // As the recipe has it: the level before it now leads to it.
    bool& before = All().back().rules.hasNextLevel;
    // Saved, not assumed: level 4 has false here, but a second extra level finds whatever the
    // first one's entry said.
    beforeLeadOn = before;
    before = true;
    // Comes after the flag is set, since from here on back() is the new level itself.
    Append(All(), entry);
}
// Nothing may still hold this level's rules or entry by address, as the element is destroyed here.
// The vector keeps its capacity, so another extra level can follow without moving the rest.
ExtraLevelForTest::~ExtraLevelForTest() {
    All().pop_back();
    // Only after the pop is back() again the level whose flag the constructor saved.
    All().back().rules.hasNextLevel = beforeLeadOn;
}
