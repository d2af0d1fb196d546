/*
 * Pins two text forms of a date's 64-bit binary value, decimal and base 2, by comparing fixed
 * strings in both directions and by feeding in malformed texts that must give no value.
 */
#include <doctest/doctest.h>

#include <cstdint>
#include <string>

#include "game/foundation/date_text.h"
#include "tests/game/foundation/scoped_time_zone.h"

using game::DateTime;
using game::DateTimeKind;

TEST_CASE("a date text is the decimal binary form, negative for local times") {
  // With UTC as the local zone, both dates hold 630823411200000000 ticks and their texts differ
  // only through the kind bits, whatever zone the machine uses.
  ScopedTimeZone zone("UTC");
  const DateTime local = DateTime::FromParts(2000, 1, 1, 16, 32, 0, DateTimeKind::Local);
  CHECK(game::DateText(local) == "-8592548625654775808");
  CHECK(game::DateText(DateTime::FromParts(2000, 1, 1, 16, 32, 0, DateTimeKind::Utc)) == "5242509429627387904");
  CHECK(game::ParseDateText("-8592548625654775808") == local);
}

TEST_CASE("texts that are no decimal date are refused") {
  // The last two are numbers but no dates: one is just past the 64-bit maximum, the other has
  // ticks beyond the year 9999.
  const char* texts[] = {"", "-", "abc", "12.5", " 12", "12 ", "+12", "9223372036854775808", "4611686018427387903"};
  for (const char* text : texts) {
    const std::string shown = text;
    CAPTURE(shown);
    CHECK_FALSE(game::ParseDateText(text).has_value());
  }
  CHECK(game::ParseDateText("-9223372036854775808").has_value());
  CHECK(game::ParseDateText("0") == DateTime());
}

TEST_CASE("a binary date text is base 2 without leading zeros, all 64 digits when negative") {
  struct Row {
    std::int64_t value;
    std::string text;
  };
  // Negative values show their two's complement bits, so -1 is 64 ones.
  const Row rows[] = {
      {0, "0"},
      {5, "101"},
      {INT64_MAX, std::string(63, '1')},
      {-1, std::string(64, '1')},
      {INT64_MIN, "1" + std::string(63, '0')},
  };
  for (const Row& row : rows) {
    CAPTURE(row.value);
    CHECK(game::BinaryDateText(row.value) == row.text);
    CHECK(game::ParseBinaryDateText(row.text) == row.value);
  }
  // Leading zeros are accepted when reading, though never written in the rows above.
  CHECK(game::ParseBinaryDateText("000101") == 5);
}

TEST_CASE("texts that are no binary number are refused") {
  const std::string texts[] = {"", "2", "10a1", "-101", std::string(65, '1'), "0b101"};
  for (const std::string& text : texts) {
    CAPTURE(text);
    CHECK_FALSE(game::ParseBinaryDateText(text).has_value());
  }
}
