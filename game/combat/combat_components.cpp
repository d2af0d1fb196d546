/*
 * Makes the combat component types known to the engine's registry in one call; a new type
 * registered here needs its header included above as well.
 */
#include "game/combat/combat_components.h"

#include "game/combat/enemy.h"
#include "game/combat/enemy_ship.h"
#include "game/combat/hit_flash.h"
#include "game/combat/rocket.h"
#include "game/combat/ship.h"
#include "game/combat/sinking_look.h"

namespace game {

void RegisterCombatComponents(hl::ComponentRegistry& registry) {
  registry.Register<Enemy>();
  registry.Register<PlayerBoat>();
  registry.Register<EnemyBoat>();
  registry.Register<TheRocket>();
  registry.Register<SinkingLook>();
  registry.Register<HitFlash>();
}

}  // namespace game
