#pragma once

#include <cstdint>

namespace game {

// The story scenes in the order the chapter plays them; None until a story has been shown.
enum class StoryType : std::int32_t {
  FirstSea = 0,
  FirstIsland = 1,
  Elina = 2,
  Boss1 = 3,
  ClearBoss1 = 4,
  None = 5,
};

}  // namespace game
