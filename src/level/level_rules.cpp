// The table of per-level differences. Read a column to see everything one level does its
// own way; read a row to see how the levels differ on one point.
#include "level/level_rules.h"

#include "services/google_play_games_manager.h"

namespace {

// clang-format off
const LevelRules kRules[4] = {
    // level 1: the restaurant
    {.level = 1, .someValue = 5, .requiredHoldTime = 1.5f, .multipleValue = 50,
     .characterTargetPos = {20, 600, 0}, .firstWatchDelay = 2, .supervisorWatchesFromStart = false,
     .seatedFromCharacters = true, .waitressSeatUsesOwnHeight = false, .remembersCoupleGirl = false,
     .hasWaitress = true, .hasBird = false,
     .mover = MoverKind::Waitress, .moverSpeed = 100, .birdTargetPos = {}, .birdDefaultPos = {},
     .birdKeyShortcut = false, .watch = WatchKind::Seated,
     .liftsLeg = true, .imagesHiddenOnHold = true, .bubblesInsteadOfParticles = false,
     .mediumClip = false, .resetsMediumClip = false, .playsFartOnlyIfSilent = false,
     .hidesBurpEffect = true, .hidesAnimatorEffect = true, .holdPeriodClearsHold = true,
     .checksSuspicionRecovery = false, .gameOverFigure = false,
     .leaderboard = GPGSIds::leaderboard_eating_out, .showsInterstitial = true, .hasNextLevel = true,
     .rawFood = false, .foodTutorial = true, .rawFoodTutorial = false, .birdTutorial = false,
     .foodShowTime = 1.8f, .ultraFartHandBackDelay = 1.5f, .ultraFartCloudAtOnce = false,
     .movesCloudInUltraFart = true, .ultraFartCloudPosition = {20, -65, -1},
     .cloudPositionAfterUltraFart = {20, -192.5f, -1}, .blastSpeed = 1500,
     .hasToiletCharacters = false},
    // level 2: the pools
    {.level = 2, .someValue = 5, .requiredHoldTime = 1.5f, .multipleValue = 50,
     .characterTargetPos = {20, 600, 0}, .firstWatchDelay = 2, .supervisorWatchesFromStart = false,
     .seatedFromCharacters = true, .waitressSeatUsesOwnHeight = true, .remembersCoupleGirl = true,
     .hasWaitress = true, .hasBird = false,
     .mover = MoverKind::Waitress, .moverSpeed = 100, .birdTargetPos = {}, .birdDefaultPos = {},
     .birdKeyShortcut = false, .watch = WatchKind::Seated,
     .liftsLeg = false, .imagesHiddenOnHold = false, .bubblesInsteadOfParticles = true,
     .mediumClip = true, .resetsMediumClip = false, .playsFartOnlyIfSilent = false,
     .hidesBurpEffect = true, .hidesAnimatorEffect = true, .holdPeriodClearsHold = true,
     .checksSuspicionRecovery = false, .gameOverFigure = true,
     .leaderboard = GPGSIds::leaderboard_the_pools, .showsInterstitial = true, .hasNextLevel = true,
     .rawFood = true, .foodTutorial = false, .rawFoodTutorial = true, .birdTutorial = false,
     .foodShowTime = 1.8f, .ultraFartHandBackDelay = 0, .ultraFartCloudAtOnce = true,
     .movesCloudInUltraFart = false, .ultraFartCloudPosition = {}, .cloudPositionAfterUltraFart = {},
     .blastSpeed = 1500, .hasToiletCharacters = false},
    // level 3: the zoo
    {.level = 3, .someValue = 10, .requiredHoldTime = 1.2f, .multipleValue = 50,
     .characterTargetPos = {20, 600, 0}, .firstWatchDelay = 2, .supervisorWatchesFromStart = false,
     .seatedFromCharacters = false, .waitressSeatUsesOwnHeight = false, .remembersCoupleGirl = false,
     .hasWaitress = false, .hasBird = true,
     .mover = MoverKind::Bird, .moverSpeed = 830, .birdTargetPos = {1000, 155, 0},
     .birdDefaultPos = {-1000, 155, 0}, .birdKeyShortcut = false, .watch = WatchKind::Zoo,
     .liftsLeg = true, .imagesHiddenOnHold = false, .bubblesInsteadOfParticles = false,
     .mediumClip = true, .resetsMediumClip = true, .playsFartOnlyIfSilent = true,
     .hidesBurpEffect = false, .hidesAnimatorEffect = true, .holdPeriodClearsHold = false,
     .checksSuspicionRecovery = true, .gameOverFigure = false,
     .leaderboard = GPGSIds::leaderboard_the_zoo, .showsInterstitial = false, .hasNextLevel = true,
     .rawFood = true, .foodTutorial = false, .rawFoodTutorial = false, .birdTutorial = true,
     .foodShowTime = 1.25f, .ultraFartHandBackDelay = 0, .ultraFartCloudAtOnce = false,
     .movesCloudInUltraFart = true, .ultraFartCloudPosition = {32, -40, -1},
     .cloudPositionAfterUltraFart = {32, -50, -1}, .blastSpeed = 1500,
     .hasToiletCharacters = false},
    // level 4: the office
    {.level = 4, .someValue = 8, .requiredHoldTime = 1.5f, .multipleValue = 100,
     .characterTargetPos = {0, 1000, 0}, .firstWatchDelay = 4, .supervisorWatchesFromStart = true,
     .seatedFromCharacters = false, .waitressSeatUsesOwnHeight = false, .remembersCoupleGirl = false,
     .hasWaitress = false, .hasBird = true,
     .mover = MoverKind::Bird, .moverSpeed = 750, .birdTargetPos = {1000, 0, 0},
     .birdDefaultPos = {-1000, 0, 0}, .birdKeyShortcut = true, .watch = WatchKind::Supervisor,
     .liftsLeg = false, .imagesHiddenOnHold = false, .bubblesInsteadOfParticles = false,
     .mediumClip = true, .resetsMediumClip = true, .playsFartOnlyIfSilent = true,
     .hidesBurpEffect = false, .hidesAnimatorEffect = false, .holdPeriodClearsHold = false,
     .checksSuspicionRecovery = true, .gameOverFigure = true,
     .leaderboard = GPGSIds::leaderboard_the_job, .showsInterstitial = false, .hasNextLevel = false,
     .rawFood = true, .foodTutorial = false, .rawFoodTutorial = false, .birdTutorial = false,
     .foodShowTime = 1, .ultraFartHandBackDelay = 0, .ultraFartCloudAtOnce = false,
     .movesCloudInUltraFart = false, .ultraFartCloudPosition = {}, .cloudPositionAfterUltraFart = {},
     .blastSpeed = 2500, .hasToiletCharacters = true},
};
// clang-format on

} // namespace

// Puts the number in range, then hands out the table entry at that position by reference. The
// table is constant and lives as long as the program, so a caller may keep the reference, and two
// calls for the same level give the same object. For example, 3 reads the zoo's entry, with
// hasBird true and moverSpeed 830, while 9 reads the restaurant's, with hasWaitress true and
// moverSpeed 100. Since the result is const, a value that changes during play has to live in the
// controller, not here.
const LevelRules& RulesFor(int level) {
    // Must run before the subtraction below: without it, 0 would index -1 and 5 would index 4,
    // both outside the four entries and undefined behaviour. The parameter is a copy, so the
    // caller's own number stays as it was. The fallback makes no report; it shows only in the
    // entry's level field, which reads 1 whatever was asked. A fifth level needs this upper limit
    // and the array size raised together, or its number would quietly play by the restaurant's
    // rules.
    if (level < 1 || level > 4) level = 1;
    // Levels count from 1 and the array from 0, so level 1 reads index 0 and level 4 reads index
    // 3. The entry is found by its place alone; its level field is not compared with the number
    // asked for. Entries therefore have to stay in level order without gaps: with the zoo and the
    // office swapped, level 3 would get the supervisor watch and the toilets.
    return kRules[level - 1];
}
