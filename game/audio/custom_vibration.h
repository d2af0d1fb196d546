#pragma once

#include "game/foundation/e_vibration_type.h"

namespace game {

// Haptic feedback, following the vibration switch of the settings.
class CustomVibration {
 public:
  CustomVibration() = delete;

  // With vibration off, one log line; the haptic patterns give no output on this platform.
  static void Do(EVibrationType type, bool fallback = false);
  // One pulse with the device's default pattern, when vibration is on.
  static void Vibrate();
};

}  // namespace game
