#pragma once

#include <cstdint>

namespace game {

// Whose levels an upgrade control shows. Chara_3 to Chara_7 are reserved for later characters.
enum class CharaName : std::int32_t {
  PlayerPlayer = 0,
  Edward = 1,
  Elina = 2,
  Chara_3 = 3,
  Chara_4 = 4,
  Chara_5 = 5,
  Chara_6 = 6,
  Chara_7 = 7,
};

}  // namespace game
