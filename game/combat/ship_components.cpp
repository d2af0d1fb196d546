/*
 * Makes the sea's component types known to the registry it is handed, with one Register call for
 * each class.
 */
#include "game/combat/ship_components.h"

#include "game/combat/enemy_ship.h"
#include "game/combat/rocket.h"
#include "game/combat/ship.h"
#include "game/combat/sinking_look.h"

namespace game {

void RegisterShipComponents(hl::ComponentRegistry& registry) {
  registry.Register<PlayerBoat>();
  registry.Register<EnemyBoat>();
  registry.Register<TheRocket>();
  registry.Register<SinkingLook>();
}

}  // namespace game
