/*
 * Answers questions about the device, reads colours from text and shortens coin amounts for
 * display. The private helpers do the detailed work: colour parsing strips prefixes, then reads
 * two digits at a time, and coin formatting picks a unit and leaves the decimals to one shared
 * formatter. Nothing is kept between calls.
 */
#include "game/foundation/define.h"

#include <cstdio>

#include "engine/device/device.h"
#include "engine/log/debug.h"

namespace game {
namespace {

// Removes every occurrence of `pattern` in one left-to-right pass.
std::string RemoveAll(std::string_view text, std::string_view pattern) {
  std::string result;
  std::size_t start = 0;
  for (std::size_t found; (found = text.find(pattern, start)) != std::string_view::npos;) {
    result.append(text.substr(start, found - start));
    start = found + pattern.size();
  }
  result.append(text.substr(start));
  return result;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads two digits starting at `at`, so "7F" gives 7 * 16 + 15 = 127. A text that ends too soon
// gives no value, which is how short colours get refused.
std::optional<int> HexByte(std::string_view text, std::size_t at) {
  if (at + 2 > text.size()) return std::nullopt;
  const int high = HexDigit(text[at]);
  const int low = HexDigit(text[at + 1]);
  if (high < 0 || low < 0) return std::nullopt;
  return high * 16 + low;
}

// The amount over `unit`, in whole units for an exact multiple, otherwise with one or two decimals.
std::string Scaled(int value, int unit, int roundValue, const char* suffix) {
  const float scaled = static_cast<float>(value) / static_cast<float>(unit);
  // With unit 1000, 2000 becomes "2k", while 1250 becomes "1.3k" or "1.2k" by the rounding of
  // snprintf, and "1.25k" when roundValue is 2.
  const int decimals = value % unit == 0 ? 0 : (roundValue > 1 ? 2 : 1);
  char text[48];
  std::snprintf(text, sizeof text, "%.*f%s", decimals, static_cast<double>(scaled), suffix);
  return text;
}

}  // namespace

bool Define::IsJapanese() { return hl::Device::Language() == "ja"; }

bool Define::IsIphoneX() {
  const int width = hl::Device::ScreenWidth();
  // A width of zero or less would make the ratio meaningless, so it counts as not tall. A ratio of
  // exactly 2 is not tall either.
  if (width <= 0) return false;
  return static_cast<float>(hl::Device::ScreenHeight()) / static_cast<float>(width) > 2.0f;
}

std::optional<hl::Color> Define::HexToColor(std::string_view hex) {
  const std::string digits = RemoveAll(RemoveAll(hex, "0x"), "#");
  const std::optional<int> r = HexByte(digits, 0);
  const std::optional<int> g = HexByte(digits, 2);
  const std::optional<int> b = HexByte(digits, 4);
  // "#FF8000" leaves six digits and gets alpha 255; "#FF800080" leaves eight and reads 128 from
  // the last two.
  const std::optional<int> a = digits.size() == 8 ? HexByte(digits, 6) : std::optional<int>(255);
  if (!r || !g || !b || !a) {
    hl::Debug::LogWarning("Define.HexToColor: \"" + std::string(hex) + "\" is not a hexadecimal colour");
    return std::nullopt;
  }
  return hl::Color{*r / 255.f, *g / 255.f, *b / 255.f, *a / 255.f};
}

std::string Define::ConvertCoinView(int value, int roundValue) {
  // Amounts below 1000, negative ones included, are shown as plain digits.
  if (value > 999999) return Scaled(value, 1000000, roundValue, "m");
  if (value < 1000) return std::to_string(value);
  return Scaled(value, 1000, roundValue, "k");
}

}  // namespace game
