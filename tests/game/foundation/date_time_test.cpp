/*
 * Pins how a date packs its tick count and kind into one 64-bit integer, and how local wall-clock
 * times convert to UTC and back. The layout tests compare exact numbers. The conversion tests set
 * a time zone first, because the result depends on the zone in force at the time of the call.
 */
#include <doctest/doctest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "game/foundation/date_time.h"
#include "tests/game/foundation/scoped_time_zone.h"

using game::DateTime;
using game::DateTimeKind;

namespace {

DateTime Local(int y, int mo, int d, int h, int mi) { return DateTime::FromParts(y, mo, d, h, mi, 0, DateTimeKind::Local); }
DateTime Utc(int y, int mo, int d, int h, int mi) { return DateTime::FromParts(y, mo, d, h, mi, 0, DateTimeKind::Utc); }

// The top bit marks a local time, which makes its binary form negative.
constexpr std::int64_t kLocalBit = INT64_MIN;

}  // namespace

TEST_CASE("ticks count 100 ns from 0001-01-01") {
  CHECK(DateTime::FromParts(1, 1, 1, 0, 0, 0, DateTimeKind::Utc).Ticks() == 0);
  // 719162 days lie between year 1 and 1970, each of 864000000000 ticks.
  CHECK(Utc(1970, 1, 1, 0, 0).Ticks() == 621355968000000000);
  // A second has 10000000 ticks, so its first tick lies 9999999 before its last, which here is the
  // maximum.
  CHECK(DateTime::FromParts(9999, 12, 31, 23, 59, 59, DateTimeKind::Utc).Ticks() == DateTime::MaxTicks - 9999999);
}

TEST_CASE("UTC and unspecified times keep their ticks and kind in the binary form") {
  const DateTime utc = Utc(2000, 1, 1, 16, 32);
  // The tick count 630823411200000000 plus 2 to the power 62, the bit that marks UTC.
  CHECK(utc.ToBinary() == 5242509429627387904);
  CHECK(DateTime::FromBinary(utc.ToBinary()) == utc);
  const DateTime unspecified = DateTime::FromParts(2000, 1, 1, 16, 32, 0, DateTimeKind::Unspecified);
  // An unspecified time sets no kind bit, so its binary form is the bare tick count.
  CHECK(unspecified.ToBinary() == utc.Ticks());
  CHECK(DateTime::FromBinary(unspecified.ToBinary()) == unspecified);
}

TEST_CASE("the binary form rejects ticks past the year 9999") {
  CHECK_FALSE(DateTime::FromBinary(DateTime::MaxTicks + 1).has_value());
  // Without its kind bits this value still holds 2 to the power 62 less one ticks, far past the
  // limit.
  CHECK_FALSE(DateTime::FromBinary(INT64_MAX).has_value());
  CHECK(DateTime::FromBinary(DateTime::MaxTicks).has_value());
}

TEST_CASE("a local time is kept as its UTC instant, marked local") {
  ScopedTimeZone zone("UTC");
  const DateTime local = Local(2000, 1, 1, 16, 32);
  CHECK(local.ToBinary() == -8592548625654775808);
  CHECK(local.ToBinary() == (Utc(2000, 1, 1, 16, 32).Ticks() | kLocalBit));
  CHECK(DateTime::FromBinary(local.ToBinary()) == local);
}

TEST_CASE("now is the UTC clock seen through the local zone") {
  const DateTime utc = DateTime::UtcNow();
  const DateTime local = DateTime::Now();
  CHECK(utc.Kind() == DateTimeKind::Utc);
  CHECK(local.Kind() == DateTimeKind::Local);
  // The UTC clock is read first and time moves on between the two calls, so the local reading may
  // be later but need not be equal.
  CHECK(local.ToUniversalTime().Ticks() >= utc.Ticks());
}

#ifndef __EMSCRIPTEN__

TEST_CASE("local times convert with the offset of their own instant") {
  // The rows need the system's zone files. Without them the test stops here instead of reporting
  // wrong offsets row by row.
  REQUIRE(std::filesystem::exists("/usr/share/zoneinfo/Asia/Tokyo"));
  struct Row {
    const char* zone;
    DateTime local;
    DateTime utc;
  };
  // The rows are built before their zones are set. This works because a local time holds plain
  // wall-clock ticks and looks up the offset only when converted.
  const Row rows[] = {
      {"UTC", Local(2000, 1, 1, 16, 32), Utc(2000, 1, 1, 16, 32)},
      {"Asia/Tokyo", Local(2000, 1, 1, 16, 32), Utc(2000, 1, 1, 7, 32)},
      {"America/New_York", Local(2000, 1, 1, 16, 32), Utc(2000, 1, 1, 21, 32)},
      // Summer time in New York: four hours behind instead of five.
      {"America/New_York", Local(2023, 7, 1, 12, 0), Utc(2023, 7, 1, 16, 0)},
      {"Europe/London", Local(2023, 7, 1, 12, 0), Utc(2023, 7, 1, 11, 0)},
      {"Australia/Sydney", Local(2023, 1, 15, 9, 0), Utc(2023, 1, 14, 22, 0)},
  };
  for (const Row& row : rows) {
    const std::string shown = row.zone;
    CAPTURE(shown);
    CAPTURE(row.local.Ticks());
    ScopedTimeZone zone(row.zone);
    CHECK(row.local.ToUniversalTime() == row.utc);
    CHECK(row.utc.ToLocalTime() == row.local);
    CHECK(row.local.ToBinary() == (row.utc.Ticks() | kLocalBit));
    CHECK(DateTime::FromBinary(row.local.ToBinary()) == row.local);
  }
}

TEST_CASE("a local time read in another zone keeps its instant") {
  std::int64_t saved = 0;
  {
    // The inner block ends the Tokyo zone before New York is set, as if the value were saved in
    // one place and read in another.
    ScopedTimeZone zone("Asia/Tokyo");
    saved = Local(2000, 1, 1, 16, 32).ToBinary();
  }
  ScopedTimeZone zone("America/New_York");
  const std::optional<DateTime> read = DateTime::FromBinary(saved);
  REQUIRE(read.has_value());
  // 16:32 in Tokyo is 07:32 UTC, which is 02:32 in New York, five hours behind.
  CHECK(*read == Local(2000, 1, 1, 2, 32));
}

TEST_CASE("wall-clock times around a clock change in New York") {
  ScopedTimeZone zone("America/New_York");
  // 01:30 on 2023-11-05 happens twice; the later, standard-time one is taken.
  CHECK(Local(2023, 11, 5, 1, 30).ToUniversalTime() == Utc(2023, 11, 5, 6, 30));
  // 02:30 on 2023-03-12 never happens; it is read with the offset before the change.
  CHECK(Local(2023, 3, 12, 2, 30).ToUniversalTime() == Utc(2023, 3, 12, 7, 30));
  // Both instants of the repeated hour read back as their own wall-clock time.
  CHECK(Utc(2023, 11, 5, 5, 30).ToLocalTime() == Local(2023, 11, 5, 1, 30));
  // The way back is not unique: 05:30 UTC reads as 01:30 local, and converting that gives 06:30
  // UTC.
  CHECK(Utc(2023, 11, 5, 6, 30).ToLocalTime() == Local(2023, 11, 5, 1, 30));
}

TEST_CASE("a local time whose UTC instant falls before year 1 wraps and comes back") {
  ScopedTimeZone zone("Asia/Tokyo");
  // Tokyo is some nine hours ahead, so this instant lies about six hours before tick 0.
  const DateTime first = Local(1, 1, 1, 3, 0);
  const std::int64_t binary = first.ToBinary();
  // Drops the two kind bits and leaves the 62 bits of ticks, where a negative count has wrapped to
  // just below 2 to the power 62.
  const std::int64_t ticks = binary & 0x3FFFFFFFFFFFFFFF;
  CHECK(ticks > (std::int64_t{1} << 62) - DateTime::TicksPerDay);
  // Ticks this high are past the year 9999, yet a local value within a day of the wrap must be
  // accepted and turned back.
  CHECK(DateTime::FromBinary(binary) == first);
}

#endif
