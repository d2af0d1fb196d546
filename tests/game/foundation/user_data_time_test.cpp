/*
 * Checks the times UserData keeps: the interruption time, the times stored under a caller's key
 * and the default advert time. The interruption time is a 64-bit date value written as binary
 * digits, and it may only move forward. LoadTimeOfKey works on date text and starts a missing or
 * unreadable key from the present. The zone cases save and load under several time zones, because
 * a local time is stored by its instant and must come back as the same wall clock.
 */
#include <doctest/doctest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/log/debug.h"
#include "engine/store/save_store.h"
#include "game/foundation/date_text.h"
#include "game/foundation/user_data.h"
#include "tests/game/foundation/fresh_save.h"
#include "tests/game/foundation/scoped_time_zone.h"

using game::DateTime;
using game::DateTimeKind;
using game::UserData;
using hl::SaveStore;

namespace {

// The largest 64-bit value stands for no interruption time. It holds no date, so the setter
// refuses it.
constexpr std::int64_t kNoTime = std::numeric_limits<std::int64_t>::max();

std::int64_t UtcBinary(int y, int mo, int d, int h) {
  return DateTime::FromParts(y, mo, d, h, 0, 0, DateTimeKind::Utc).ToBinary();
}

}  // namespace

TEST_CASE("no interruption time reads as the largest value") {
  FreshSave save;
  CHECK(UserData::InteruptionTime() == kNoTime);
  SaveStore::SetString("INTERUPTION_TIME", "");
  CHECK(UserData::InteruptionTime() == kNoTime);
}

TEST_CASE("the interruption time is stored as binary digits") {
  FreshSave save;
  const std::int64_t time = UtcBinary(2024, 5, 1, 12);
  UserData::SetInteruptionTime(time);
  CHECK(SaveStore::GetString("INTERUPTION_TIME") == game::BinaryDateText(time));
  CHECK(UserData::InteruptionTime() == time);
}

TEST_CASE("the interruption time only moves forward") {
  FreshSave save;
  const std::int64_t later = UtcBinary(2024, 5, 2, 12);
  UserData::SetInteruptionTime(later);
  // A day earlier than the stored time, so the call changes nothing.
  UserData::SetInteruptionTime(UtcBinary(2024, 5, 1, 12));
  CHECK(UserData::InteruptionTime() == later);
  const std::int64_t latest = UtcBinary(2024, 5, 3, 0);
  UserData::SetInteruptionTime(latest);
  CHECK(UserData::InteruptionTime() == latest);
}

TEST_CASE("the same interruption instant is written again, whatever its form") {
  FreshSave save;
  // In UTC both forms show the same wall clock, so only the kind of date makes their binary values
  // differ.
  ScopedTimeZone zone("UTC");
  const DateTime utc = DateTime::FromParts(2024, 5, 1, 12, 0, 0, DateTimeKind::Utc);
  UserData::SetInteruptionTime(utc.ToBinary());
  const std::int64_t sameInstant = utc.ToLocalTime().ToBinary();
  // If the two values were equal, the checks below could not tell a second write from a skipped
  // one.
  REQUIRE(sameInstant != utc.ToBinary());
  // The order is decided by the instant, not by the raw number, and an equal instant still counts
  // as forward.
  UserData::SetInteruptionTime(sameInstant);
  CHECK(UserData::InteruptionTime() == sameInstant);
  CHECK(SaveStore::GetString("INTERUPTION_TIME") == game::BinaryDateText(sameInstant));
}

TEST_CASE("a malformed interruption time reads as none and is replaced by the next write") {
  FreshSave save;
  SaveStore::SetString("INTERUPTION_TIME", "10201");
  hl::LogCapture capture;
  CHECK(UserData::InteruptionTime() == kNoTime);
  CHECK(capture.entries().size() == 1);
  // An unreadable time must not act as a lower bound. It reads as the largest value, so comparing
  // against that would refuse any new time, even this one.
  const std::int64_t time = UtcBinary(2001, 1, 1, 0);
  UserData::SetInteruptionTime(time);
  CHECK(UserData::InteruptionTime() == time);
}

TEST_CASE("an interruption time that holds no date is not written") {
  FreshSave save;
  const std::int64_t time = UtcBinary(2024, 5, 1, 12);
  UserData::SetInteruptionTime(time);
  hl::LogCapture capture;
  // The refusal logs one line and leaves the earlier time in place.
  UserData::SetInteruptionTime(kNoTime);
  CHECK(capture.entries().size() == 1);
  CHECK(UserData::InteruptionTime() == time);
}

TEST_CASE("LoadTimeOfKey on a missing key returns now and creates the key") {
  FreshSave save;
  // The clock is read before and after the call, so the loaded time must lie between the two.
  // Equality is allowed because the clock may not advance between reads.
  const DateTime before = DateTime::UtcNow();
  const DateTime loaded = UserData::LoadTimeOfKey("Key_next_date_reward");
  const DateTime after = DateTime::UtcNow();
  CHECK(loaded.Kind() == DateTimeKind::Local);
  CHECK(loaded.ToUniversalTime().Ticks() >= before.Ticks());
  CHECK(loaded.ToUniversalTime().Ticks() <= after.Ticks());
  CHECK(SaveStore::GetString("Key_next_date_reward") == game::DateText(loaded));
  // The first call stored its time, so the second returns that same time and not a newer now.
  CHECK(UserData::LoadTimeOfKey("Key_next_date_reward") == loaded);
}

TEST_CASE("LoadTimeOfKey restarts a key holding no date text from now, with one log line") {
  FreshSave save;
  SaveStore::SetString("Key_next_date_reward", "soon");
  hl::LogCapture capture;
  const DateTime loaded = UserData::LoadTimeOfKey("Key_next_date_reward");
  CHECK(capture.entries().size() == 1);
  CHECK(SaveStore::GetString("Key_next_date_reward") == game::DateText(loaded));
}

TEST_CASE("a saved time reads back as the time saved") {
  FreshSave save;
  const DateTime local = DateTime::FromParts(2023, 7, 1, 12, 0, 0, DateTimeKind::Local);
  UserData::SaveTimeOfKey("Key_next_date_reward", local);
  CHECK(UserData::LoadTimeOfKey("Key_next_date_reward") == local);
}

#ifndef __EMSCRIPTEN__

TEST_CASE("the default advert time is stored as 16:32 local time in every zone") {
  // The texts differ by the zone's offset in units of 100 nanoseconds. Tokyo is 9 hours ahead, so
  // its number is 9 * 3600 * 10000000 = 324000000000 lower than the one for UTC. New York is 5
  // hours behind and its number is 180000000000 higher.
  struct Row {
    const char* zone;
    const char* text;
  };
  // 2000-01-01 16:32 local is 16:32, 07:32 and 21:32 UTC in these zones.
  const Row rows[] = {
      {"UTC", "-8592548625654775808"},
      {"Asia/Tokyo", "-8592548949654775808"},
      {"America/New_York", "-8592548445654775808"},
  };
  for (const Row& row : rows) {
    const std::string shown = row.zone;
    CAPTURE(shown);
    FreshSave save;
    ScopedTimeZone zone(row.zone);
    UserData::Save();
    CHECK(SaveStore::GetString("TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY") == row.text);
    // The relaunch forces the time to be read from its stored text and not from memory.
    FreshSave::Relaunch();
    CHECK(UserData::TimeOfPushedHouseAdButton() == DateTime::FromParts(2000, 1, 1, 16, 32, 0, DateTimeKind::Local));
  }
}

TEST_CASE("date texts round trip in every zone, summer time included") {
  const char* zones[] = {"UTC", "Asia/Tokyo", "America/New_York", "Europe/London"};
  // Dates in January and July make the offset differ in the zones with summer time: New York is 5
  // hours behind UTC in winter and 4 in summer. The conversion must use the offset of the date
  // itself, not today's.
  const DateTime times[] = {
      DateTime::FromParts(2000, 1, 1, 16, 32, 0, DateTimeKind::Local),
      DateTime::FromParts(2023, 7, 1, 12, 0, 0, DateTimeKind::Local),
      DateTime::FromParts(2023, 7, 1, 12, 0, 0, DateTimeKind::Utc),
  };
  for (const char* zoneName : zones) {
    const std::string shown = zoneName;
    CAPTURE(shown);
    FreshSave save;
    ScopedTimeZone zone(zoneName);
    for (const DateTime& time : times) {
      UserData::SaveTimeOfKey("Key_next_date_reward", time);
      CHECK(UserData::LoadTimeOfKey("Key_next_date_reward") == time);
    }
    // The current time usually has a fraction of a second, which the whole-second samples above do
    // not test.
    const DateTime now = DateTime::Now();
    UserData::SaveTimeOfKey("Key_next_date_reward", now);
    CHECK(UserData::LoadTimeOfKey("Key_next_date_reward") == now);
  }
}

#endif
