#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace game {

enum class DateTimeKind : std::int32_t { Unspecified = 0, Utc = 1, Local = 2 };

// A date and time as the save data keeps it: 100-nanosecond ticks since 0001-01-01 00:00:00
// on the clock its kind names (UTC or the local wall clock). Local conversions follow the
// process's time zone (TZ), with the offset in force at that instant.
class DateTime {
 public:
  static constexpr std::int64_t TicksPerSecond = 10000000;
  static constexpr std::int64_t TicksPerDay = TicksPerSecond * 86400;
  // 9999-12-31 23:59:59.9999999
  static constexpr std::int64_t MaxTicks = 3155378975999999999;

  constexpr DateTime() = default;
  // Ticks outside 0 to MaxTicks are clamped.
  DateTime(std::int64_t ticks, DateTimeKind kind);
  // Fields of a real calendar date from year 1 to 9999.
  static DateTime FromParts(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind);

  static DateTime Now();
  static DateTime UtcNow();
  // Where UtcNow reads the time: the system clock, unless a run sets a clock of its own
  // (ticks of a UTC instant), as the headless runner does so that a run can repeat exactly.
  // An empty function gives the system clock back.
  static void SetClock(std::function<std::int64_t()> utcTicks);

  std::int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }

  // An unspecified time counts as local here, as UTC in ToLocalTime.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;

  // The 64-bit binary form: ticks in bits 0-61, kind in bits 62-63. A local time is kept as
  // the ticks of its UTC instant, wrapped by 2^62 when negative.
  std::int64_t ToBinary() const;
  // No value when the binary form holds no date from year 1 to 9999.
  static std::optional<DateTime> FromBinary(std::int64_t data);

  friend bool operator==(const DateTime&, const DateTime&) = default;

 private:
  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace game
