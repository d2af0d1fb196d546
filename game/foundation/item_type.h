#pragma once

#include <cstdint>

namespace game {

// What a character can eat or the bag counts. Tomato to Crystal are bag items with a saved
// count; a cooked dish and a heal box only travel through the food event.
enum class ItemType : std::int32_t {
  Tomato = 0,
  Corn = 1,
  Apple = 2,
  Chicken = 3,
  Pork = 4,
  Fish = 5,
  Wood = 6,
  Crystal = 7,
  FOOD_FOOD = 8,
  HEAL_BOX = 9,
};

}  // namespace game
