/*
 * Turns dates and 64-bit values into saved text and back, in decimal or base 2. The parsers check
 * each character and return no value for signs, spaces or letters they do not expect.
 */
#include "game/foundation/date_text.h"

#include <cstdio>
#include <limits>

namespace game {
namespace {

std::optional<std::int64_t> ParseDecimal(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // Accumulate towards the negative side, which holds one more value than the positive.
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // Tests before multiplying, since signed overflow is undefined. Division truncates towards
    // zero, so a value of -922337203685477580 still accepts the digit 8 but not 9.
    if (value < (kMin + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (negative) return value;
  // The smallest value has no positive counterpart, so it is valid only with "-".
  if (value == kMin) return std::nullopt;
  return -value;
}

}  // namespace

std::string DateText(const DateTime& time) {
  char text[24];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(time.ToBinary()));
  return text;
}

std::optional<DateTime> ParseDateText(std::string_view text) {
  const std::optional<std::int64_t> binary = ParseDecimal(text);
  if (!binary) return std::nullopt;
  return DateTime::FromBinary(*binary);
}

std::string BinaryDateText(std::int64_t value) {
  std::uint64_t bits = static_cast<std::uint64_t>(value);
  if (bits == 0) return "0";
  std::string digits;
  // Digits come out lowest first and are inserted at the front: 5 gives "101".
  for (; bits != 0; bits >>= 1) digits.insert(digits.begin(), (bits & 1) ? '1' : '0');
  return digits;
}

std::optional<std::int64_t> ParseBinaryDateText(std::string_view text) {
  if (text.empty() || text.size() > 64) return std::nullopt;
  std::uint64_t bits = 0;
  for (char c : text) {
    if (c != '0' && c != '1') return std::nullopt;
    bits = (bits << 1) | static_cast<std::uint64_t>(c - '0');
  }
  // With 64 digits a leading 1 lands in the sign bit, which restores negative values.
  return static_cast<std::int64_t>(bits);
}

}  // namespace game
