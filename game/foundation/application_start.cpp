/*
 * Starts the game by having MainManager create its persistent root.
 */
#include "game/foundation/application_start.h"

#include "game/foundation/main_manager.h"

namespace game {

void StartApplication() { MainManager::CreateSelf(); }

}  // namespace game
