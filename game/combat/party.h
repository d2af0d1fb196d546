#pragma once

#include "engine/core/math.h"

namespace game {

// The hero and his two companions as the island's enemies and products reach them: where
// each stands and how a strike lands on each. Edward and Elina join in a later chapter of
// work; until their components register, only the hero is there.
struct Party {
  enum class Member { Hero, Edward, Elina };

  Party() = delete;

  // False when the member is not in the scene; then `position` is left alone.
  static bool PositionOf(Member member, hl::Vec3& position);
  // A strike of `power`; nothing happens for a member who is not there.
  static void Strike(Member member, float power);
};

}  // namespace game
