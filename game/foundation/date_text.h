#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/foundation/date_time.h"

namespace game {

// The saved text of a date: the decimal digits of its binary form, "-" first when negative.
std::string DateText(const DateTime& time);
// No value unless the text is a decimal 64-bit integer holding a date.
std::optional<DateTime> ParseDateText(std::string_view text);

// The base-2 digits of a 64-bit value without leading zeros; a negative value in all 64
// digits of two's complement.
std::string BinaryDateText(std::int64_t value);
// No value unless the text is 1 to 64 binary digits.
std::optional<std::int64_t> ParseBinaryDateText(std::string_view text);

}  // namespace game
