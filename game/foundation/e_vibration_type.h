#pragma once

#include <cstdint>

namespace game {

// The haptic patterns the game asks for.
enum class EVibrationType : std::int32_t {
  VibrateSuperLight_Peek = 0,
  VibrateLight_Pop = 1,
  VibrateLightLong_Cancelled = 2,
  Success = 3,
  Failed = 4,
};

}  // namespace game
