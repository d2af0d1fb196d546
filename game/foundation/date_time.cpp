#include "game/foundation/date_time.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <utility>

namespace game {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
constexpr std::uint64_t kLocalMask = 0x8000000000000000ull;
constexpr std::int64_t kTicksCeiling = 0x4000000000000000ll;

// Days from 1970-01-01 to the given proleptic Gregorian date.
constexpr std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

constexpr std::int64_t kUnixEpochTicks = -DaysFromCivil(1, 1, 1) * DateTime::TicksPerDay;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::int64_t UnixSeconds(std::int64_t ticks) { return FloorDiv(ticks - kUnixEpochTicks, DateTime::TicksPerSecond); }

// Seconds the local clock is ahead of UTC at a UTC instant. Instants beyond what the C
// library's time_t holds use the offset at its nearest end.
std::int64_t UtcOffsetAt(std::int64_t unixSeconds) {
  const std::int64_t clamped = std::clamp<std::int64_t>(unixSeconds, std::numeric_limits<std::time_t>::min(),
                                                       std::numeric_limits<std::time_t>::max());
  const std::time_t t = static_cast<std::time_t>(clamped);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  const std::int64_t wallSeconds = DaysFromCivil(local.tm_year + 1900LL, local.tm_mon + 1, local.tm_mday) * kSecondsPerDay +
                                   local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  return wallSeconds - static_cast<std::int64_t>(t);
}

// The offset for a local wall-clock time. A time repeated when clocks go back takes the later
// (standard) instant; a time skipped when clocks go forward takes the offset before the change.
std::int64_t UtcOffsetOfLocal(std::int64_t wallSeconds) {
  const std::int64_t before = UtcOffsetAt(wallSeconds - kSecondsPerDay);
  const std::int64_t after = UtcOffsetAt(wallSeconds + kSecondsPerDay);
  return UtcOffsetAt(wallSeconds - after) == after ? after : before;
}

std::int64_t ClampTicks(std::int64_t ticks) { return std::clamp<std::int64_t>(ticks, 0, DateTime::MaxTicks); }

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ClampTicks(ticks)), kind_(kind) {}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
  const std::int64_t seconds = (DaysFromCivil(year, month, day) - DaysFromCivil(1, 1, 1)) * kSecondsPerDay +
                               hour * 3600LL + minute * 60LL + second;
  return DateTime(seconds * TicksPerSecond, kind);
}

namespace {

std::function<std::int64_t()>& Clock() {
  static std::function<std::int64_t()> clock;
  return clock;
}

}  // namespace

void DateTime::SetClock(std::function<std::int64_t()> utcTicks) { Clock() = std::move(utcTicks); }

DateTime DateTime::UtcNow() {
  if (Clock()) return DateTime(Clock()(), DateTimeKind::Utc);
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const auto hundredNs = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(sinceEpoch);
  return DateTime(kUnixEpochTicks + hundredNs.count(), DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  return DateTime(ticks_ - UtcOffsetOfLocal(UnixSeconds(ticks_)) * TicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  return DateTime(ticks_ + UtcOffsetAt(UnixSeconds(ticks_)) * TicksPerSecond, DateTimeKind::Local);
}

std::int64_t DateTime::ToBinary() const {
  if (kind_ != DateTimeKind::Local) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks_) |
                                     (static_cast<std::uint64_t>(kind_) << 62));
  }
  std::int64_t utcTicks = ticks_ - UtcOffsetOfLocal(UnixSeconds(ticks_)) * TicksPerSecond;
  if (utcTicks < 0) utcTicks += kTicksCeiling;
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(utcTicks) | kLocalMask);
}

std::optional<DateTime> DateTime::FromBinary(std::int64_t data) {
  const std::uint64_t bits = static_cast<std::uint64_t>(data);
  std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
  if ((bits & kLocalMask) == 0) {
    if (ticks > MaxTicks) return std::nullopt;
    return DateTime(ticks, static_cast<DateTimeKind>(bits >> 62));
  }
  // Ticks just below the ceiling are UTC instants a little before year 1, wrapped on saving.
  if (ticks > kTicksCeiling - TicksPerDay) ticks -= kTicksCeiling;
  ticks += UtcOffsetAt(UnixSeconds(ticks)) * TicksPerSecond;
  // Like the UTC instant, a local time just before year 1 wraps to a time of the first day.
  if (ticks < 0) ticks += TicksPerDay;
  if (ticks < 0 || ticks > MaxTicks) return std::nullopt;
  return DateTime(ticks, DateTimeKind::Local);
}

}  // namespace game
