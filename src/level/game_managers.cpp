// Each controller class registers itself as its `Instance`, unless a live one is there already.
#include "level/game_managers.h"

void GameManager::Register() {
    if (!Instance) Instance = this;
}
void GameManagerLevel3::Register() {
    if (!Instance) Instance = this;
}
void GameManagerLevel4::Register() {
    if (!Instance) Instance = this;
}
