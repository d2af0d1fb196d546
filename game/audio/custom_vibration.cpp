/*
 * Reads the saved vibration switch on each call, so a change in the settings counts from the next
 * call on.
 */
#include "game/audio/custom_vibration.h"

#include "engine/device/device.h"
#include "engine/log/debug.h"
#include "game/foundation/user_data.h"

namespace game {

void CustomVibration::Do(EVibrationType, bool) {
  if (!UserData::IsVibrate()) hl::Debug::Log("NO VIBRATE !!!");
}

void CustomVibration::Vibrate() {
  if (UserData::IsVibrate()) hl::Device::Vibrate();
}

}  // namespace game
