#pragma once

#include "game/foundation/item_type.h"

namespace game {

// Hit points a raw item heals any of the party; a cooked dish of it heals five times as much.
inline float RawHeal(ItemType item) {
  switch (item) {
    case ItemType::Tomato:
    case ItemType::Corn:
      return 1.5f;
    case ItemType::Apple:
      return 2.f;
    case ItemType::Chicken:
      return 2.5f;
    case ItemType::Pork:
      return 3.f;
    default:
      return 3.5f;
  }
}

}  // namespace game
