// What differs between the levels: one column of each level's catalogue entry
// (level_catalog.cpp). Every rule of play is written once in the level controller; where a
// level departs from it, the controller asks its rules.
#pragma once
#include "engine/math.h"
#include "onlookers/watch_kind.h"

enum class MoverKind { Waitress, Bird };

struct LevelRules {
    int level = 0;  // the catalogue sets it: its entry's number

    // Start-up.
    float someValue;              // the rate step counter the play starts from (the bar's fill step)
    float requiredHoldTime;       // seconds of farting in sight that fill a meter
    float multipleValue;          // speed of the player's picture after a blow-out
    float decreaseBy = 50;        // what a push lets out per second at full age
    engine::Vector3 characterTargetPos;
    float firstWatchDelay;        // delay of the first watch cycle
    bool supervisorWatchesFromStart;
    bool seatedFromCharacters;    // sittingCharacter gets entries 1 and 3 of `characters`
    bool waitressSeatUsesOwnHeight;  // level 2: only the x of the chosen seat is used
    bool remembersCoupleGirl;     // level 2
    bool playerSitsInRow;         // the player's seat is entry 2 of `characters`; else he stands (`fatMan`)
    bool hasWaitress;
    bool hasBird;

    // Frame update.
    MoverKind mover;
    float moverSpeed;             // waitress 100, bird 830 / 750
    engine::Vector3 birdTargetPos, birdDefaultPos;
    bool birdKeyShortcut;         // level 4: the C key releases the bird

    // Watch cycles.
    WatchKind watch;  // and with it the cast (onlooker.h)
    // Seated watch: the next cycle starts after a random whole number of seconds in
    // [nextWatchFrom, nextWatchTo); equal ends: exactly that many, with no draw.
    int nextWatchFrom, nextWatchTo;

    // Push and hold.
    bool liftsLeg;                // the lifted-leg picture at the start of a push
    bool imagesHiddenOnHold;      // imagesToDisableOnHold are used
    bool bubblesInsteadOfParticles;  // level 2: fartBubbleAnim, and no gas particles
    bool mediumClip;              // a push passes through mediumFartAudio after 2 s
    bool resetsMediumClip;        // a new push starts from the default clip after the medium one too
    bool playsFartOnlyIfSilent;   // play the fart clip only when the source is not playing
    bool hidesBurpEffect;         // burpAnimatorObjRef hidden when a push ends
    bool hidesAnimatorEffect;     // animatorObjRef hidden when a push ends
    bool holdPeriodClearsHold;    // the end of a hold period clears holdFartStarted
    bool checksSuspicionRecovery; // decreaseSusBarStarted blocks refilling after a push

    // Blow-out.
    bool gameOverFigure;          // charcterWhenGameOver replaces the player's picture
    // Specials: the ultra fart's lifted-out figures (charactersUltraFartImage) dim instead of
    // the onlookers.
    bool figuresStandInForOnlookers;

    // Scoring, specials, end of play, navigation. (Where the watch comes back after an ultra
    // fart is the start-up's: firstWatchDelay, and in level 4 the supervisor's default watch.)
    bool showsInterstitial;       // a lost play asks for an advert
    bool hasNextLevel;            // completing it stores the next level and offers Next Level
    bool rawFood;                 // the food may come raw (its own listener each time)
    bool foodTutorial;            // the first food freezes play until it is tapped
    bool rawFoodTutorial;         // the first raw food freezes play until tapped or dismissed
    bool birdTutorial;            // the first bird freezes play until it is tapped
    float foodShowTime;           // seconds the food stays untapped
    float ultraFartHandBackDelay; // level 1 climbs back down before the controls return
    bool ultraFartCloudAtOnce;    // level 2: clouds and sound at the tap, not 1.1 s later
    bool movesCloudInUltraFart;   // the cloud moves up for the ultra fart, and back after
    engine::Vector3 ultraFartCloudPosition;
    engine::Vector3 cloudPositionAfterUltraFart;
    float blastSpeed;             // the player's picture after the blast, units per second
    bool hasToiletCharacters;     // the noisy toilets the supervisor turns to
};

// The rules of a level (its catalogue entry's; anything not in the catalogue reads as level 1).
const LevelRules& RulesFor(int level);
