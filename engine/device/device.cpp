/*
 * Holds one process-wide record of screen, model, language and handlers, which the static methods
 * read and write. Defaults stand until a setter replaces them, and a language that was not
 * overridden is asked of the environment.
 */
#include "engine/device/device.h"

#include <optional>
#include <utility>

#include "engine/device/system_language.h"
#include "engine/log/debug.h"

namespace hl {
namespace {

struct DeviceState {
  int width = 640;
  int height = 1136;
  float pixelRatio = 1.f;
  std::string model = "Desktop";
  std::optional<std::string> language;
  std::function<void()> vibrate;
  std::function<void(bool)> moveSave;
};

// Built on the first call, so code that runs during static initialization elsewhere finds it
// ready.
DeviceState& State() {
  static DeviceState state;
  return state;
}

}  // namespace

int Device::ScreenWidth() { return State().width; }
int Device::ScreenHeight() { return State().height; }

void Device::SetScreenSize(int width, int height) {
  // Both sides are checked before either is stored, so a refused size leaves the old pair whole.
  if (width < 1 || height < 1) {
    Debug::LogWarning("Device: ignored screen size " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  State().width = width;
  State().height = height;
}

float Device::PixelRatio() { return State().pixelRatio; }

void Device::SetPixelRatio(float ratio) {
  // Written as the accepted range, so NaN, which fails both comparisons, is dropped too; 63.5 is
  // kept, 64 is not.
  if (ratio >= 1.f && ratio < 64.f) State().pixelRatio = ratio;
}

const std::string& Device::Model() { return State().model; }
void Device::SetModel(std::string model) { State().model = std::move(model); }

std::string Device::Language() {
  const DeviceState& state = State();
  return state.language ? *state.language : LanguageFromEnvironment();
}

// Stores the reduced code, so "ja_JP.UTF-8" is kept as "ja".
void Device::SetLanguage(std::string_view locale) { State().language = LanguageFromLocale(locale); }
void Device::ClearLanguageOverride() { State().language.reset(); }

void Device::Vibrate() {
  const DeviceState& state = State();
  if (state.vibrate) {
    state.vibrate();
  } else {
    Debug::Log("Device: vibrate (no haptics on this platform)");
  }
}

void Device::SetVibrateHandler(std::function<void()> handler) { State().vibrate = std::move(handler); }

bool Device::CanMoveSave() { return static_cast<bool>(State().moveSave); }

void Device::MoveSave(bool importing) {
  // Does nothing without a handler, and logs nothing, unlike Vibrate.
  if (State().moveSave) State().moveSave(importing);
}

void Device::SetMoveSaveHandler(std::function<void(bool)> handler) { State().moveSave = std::move(handler); }

}  // namespace hl
