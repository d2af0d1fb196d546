/*
 * Hands start-up over to MainManager, whose static call creates the root.
 */
#include "game/flow/application_start.h"

#include "game/flow/main_manager.h"

namespace game {

void StartApplication() { MainManager::CreateSelf(); }

}  // namespace game
