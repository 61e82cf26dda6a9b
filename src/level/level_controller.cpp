// The level controller itself: its cast at construction, and how it finds an onlooker by a
// field name and the player's picture.
#include "level/level_controller.h"

using namespace engine;

LevelController::LevelController(WatchKind cast) : onlookers(CastOf(cast)), cast_(cast) {
    static_cast<Onlooker&>(waitress) = WaitressOnlooker();
}

Onlooker* LevelController::OnlookerNamed(std::string_view designName) {
    for (Onlooker& who : onlookers)
        if (who.names && who.names->Has(designName)) return &who;
    if (rules().hasWaitress && waitress.names && waitress.names->Has(designName)) return &waitress;
    return nullptr;
}

const Onlooker* LevelController::OnlookerNamed(std::string_view designName) const {
    return const_cast<LevelController*>(this)->OnlookerNamed(designName);
}

Transform* LevelController::PlayerPicture() const {
    Transform* seat = rules().playerSitsInRow ? (characters.size() > 2 ? characters[2] : nullptr) : fatMan;
    return seat ? seat->Find("Character") : nullptr;
}
