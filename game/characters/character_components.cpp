/*
 * Registers the component types for the hero, his camera rig, the side points, the currents and
 * the companions; a new character component needs its own Register line to join them.
 */
#include "game/characters/character_components.h"

#include "game/characters/camera_follow.h"
#include "game/characters/fast_zone.h"
#include "game/characters/friend.h"
#include "game/characters/friend_elina.h"
#include "game/characters/player.h"
#include "game/characters/side_points.h"

namespace game {

void RegisterCharacterComponents(hl::ComponentRegistry& registry) {
  registry.Register<Player>();
  registry.Register<CameraFollow>();
  registry.Register<LeftPoint>();
  registry.Register<RightPoint>();
  registry.Register<FastZone>();
  registry.Register<Friend>();
  registry.Register<FriendElina>();
}

}  // namespace game
