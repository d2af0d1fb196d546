#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace hl {

// What the game may ask of the device it runs on.
class Device {
 public:
  // Screen size in pixels; portrait 640 x 1136 until the platform sets it.
  static int ScreenWidth();
  static int ScreenHeight();
  // Sizes below one pixel are refused with a log line.
  static void SetScreenSize(int width, int height);
  // Screen pixels per point of the platform's own unit (a browser's CSS pixel), 1 until the
  // platform says otherwise; what a finger's size is measured in. Values below 1 or not finite
  // are refused.
  static float PixelRatio();
  static void SetPixelRatio(float ratio);

  static const std::string& Model();
  static void SetModel(std::string model);

  // Lower-case language code of the system language ("ja", "en", ...): the override when one
  // is set, otherwise read from the environment.
  static std::string Language();
  // Overrides the system language; takes a code or a locale name ("ja", "ja_JP.UTF-8").
  static void SetLanguage(std::string_view locale);
  static void ClearLanguageOverride();

  // One haptic pulse through the platform's handler; without one, a log line.
  static void Vibrate();
  // An empty handler removes it.
  static void SetVibrateHandler(std::function<void()> handler);

  // Where the platform lets the player carry the save to another device: opens its way to
  // export the save, or to import one (`importing`). Without a handler there is no such way.
  static bool CanMoveSave();
  static void MoveSave(bool importing);
  // An empty handler removes it.
  static void SetMoveSaveHandler(std::function<void(bool importing)> handler);
};

}  // namespace hl
