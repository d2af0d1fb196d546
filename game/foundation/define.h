#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "game/foundation/audio_name.h"

namespace game {

// Shared constants and small helpers of the game.
struct Define {
  Define() = delete;

  static constexpr std::string_view SE_BUTTON = AudioName::CLICK;
  static constexpr std::string_view SE_POPUP = AudioName::BUBLE04;
  // How far the top bar moves down on tall screens.
  static constexpr float IPHONE_X_TOP_Y = 70.f;

  // Whether the device's system language is Japanese; every bilingual text follows it.
  static bool IsJapanese();
  // Whether the screen is taller than twice its width.
  static bool IsIphoneX();
  // "#RRGGBB", "0xRRGGBBAA" and the like; every "0x" and "#" is dropped first. Alpha is the
  // fourth byte when exactly eight digits remain, otherwise opaque. A text that does not
  // hold the colour gives no value and a log line.
  static std::optional<hl::Color> HexToColor(std::string_view hex);
  // The compact text of a coin amount: 999, 1k, 1.5k, 2.5m; roundValue above 1 shows two
  // decimals instead of one.
  static std::string ConvertCoinView(int value, int roundValue);
};

}  // namespace game
