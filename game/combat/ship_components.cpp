/*
 * Registers the three component types of the sea battle with the caller's registry; a new one
 * needs its include and a line here.
 */
#include "game/combat/ship_components.h"

#include "game/combat/enemy_ship.h"
#include "game/combat/rocket.h"
#include "game/combat/ship.h"

namespace game {

void RegisterShipComponents(hl::ComponentRegistry& registry) {
  registry.Register<PlayerBoat>();
  registry.Register<EnemyBoat>();
  registry.Register<TheRocket>();
}

}  // namespace game
