/*
 * Checks how the saved vibration setting steers CustomVibration, using the log and a pulse counter
 * as witnesses. The setting is changed over a fresh save, and a Buzzer listens on the device while
 * requests are made.
 */
#include <doctest/doctest.h>

#include "engine/device/device.h"
#include "engine/log/debug.h"
#include "game/audio/custom_vibration.h"
#include "game/foundation/user_data.h"
#include "tests/game/foundation/fresh_save.h"

using game::CustomVibration;
using game::EVibrationType;
using game::UserData;

namespace {

constexpr EVibrationType kTypes[] = {EVibrationType::VibrateSuperLight_Peek, EVibrationType::VibrateLight_Pop,
                                     EVibrationType::VibrateLightLong_Cancelled, EVibrationType::Success,
                                     EVibrationType::Failed};

// Counts the device's vibrations for the life of the test.
struct Buzzer {
  // The handler captures this, so the destructor has to replace it; otherwise the device would
  // keep a pointer to a dead object.
  Buzzer() {
    hl::Device::SetVibrateHandler([this] { ++pulses; });
  }
  ~Buzzer() { hl::Device::SetVibrateHandler({}); }
  int pulses = 0;
};

}  // namespace

TEST_CASE("with vibration off every haptic request writes one log line and nothing else") {
  FreshSave save;
  Buzzer buzzer;
  UserData::SetIsVibrate(false);
  hl::LogCapture log;
  for (EVibrationType type : kTypes) {
    CustomVibration::Do(type);
    CustomVibration::Do(type, true);
  }
  CustomVibration::Vibrate();
  // Five types, each asked for twice, make 10. Vibrate adds neither a line nor a pulse.
  CHECK(log.entries().size() == 10);
  CHECK(log.Count(hl::LogLevel::Log, "NO VIBRATE !!!") == 10);
  CHECK(buzzer.pulses == 0);
}

TEST_CASE("with vibration on the haptic patterns are silent and Vibrate pulses the device once") {
  FreshSave save;
  Buzzer buzzer;
  REQUIRE(UserData::IsVibrate());
  hl::LogCapture log;
  for (EVibrationType type : kTypes) CustomVibration::Do(type);
  // Silence here shows that the refusal line belongs to the switched-off setting alone.
  CHECK(log.entries().empty());
  CHECK(buzzer.pulses == 0);
  CustomVibration::Vibrate();
  CHECK(buzzer.pulses == 1);
}
