/*
 * Turns a rocket's trigger contacts into a hit on an enemy ship or a spent rocket, and switches
 * the rocket off in both cases.
 */
#include "game/combat/rocket.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/combat/enemy_ship.h"
#include "game/foundation/tag_name.h"

namespace game {

void TheRocket::OnTriggerEnter(hl::Collider& other) {
  if (other.CompareTag(TagName::ENEMY_BOAT)) {
    // The rocket's own position is passed, so the blast shows where it struck, not at the ship's
    // centre.
    if (EnemyBoat* boat = other.gameObject().GetComponent<EnemyBoat>()) boat->ShowAttackedEffect(transform().position());
    gameObject().SetActive(false);
  } else if (other.CompareTag(TagName::GROUND)) {
    gameObject().SetActive(false);
  }
}

}  // namespace game
