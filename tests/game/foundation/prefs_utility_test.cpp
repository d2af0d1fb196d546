/*
 * Checks how PrefsUtility turns typed values into what SaveStore holds, and back. Ints, floats and
 * strings go in as they are, while bools, dates and maps become text. The cases write through one
 * class and read through the other, so they pin the stored form as well as the round trip. They
 * share the one static store, so each begins with a FreshSave.
 */
#include <doctest/doctest.h>

#include <map>
#include <string>

#include "engine/log/debug.h"
#include "engine/store/save_store.h"
#include "game/foundation/map_text.h"
#include "game/foundation/prefs_utility.h"
#include "tests/game/foundation/fresh_save.h"
#include "tests/game/foundation/scoped_time_zone.h"

using game::PrefsUtility;
using hl::SaveStore;

TEST_CASE("plain values are the store's own kinds") {
  FreshSave save;
  PrefsUtility::Save("int", 12);
  PrefsUtility::Save("float", 1.25f);
  // A literal is a pointer, and overload resolution prefers pointer to bool over pointer to a
  // string class. The GetString check below would catch a literal saved as a bool.
  PrefsUtility::Save("string", "text");
  PrefsUtility::Save("view", std::string("view text"));
  CHECK(SaveStore::GetInt("int") == 12);
  CHECK(SaveStore::GetFloat("float") == 1.25f);
  CHECK(SaveStore::GetString("string") == "text");
  CHECK(PrefsUtility::Load("int", 0) == 12);
  CHECK(PrefsUtility::Load("float", 0.f) == 1.25f);
  CHECK(PrefsUtility::Load("string", "") == "text");
  CHECK(PrefsUtility::Load("view", std::string_view()) == "view text");
  CHECK(PrefsUtility::Load("missing", 3) == 3);
  CHECK(PrefsUtility::Load("missing", 0.5f) == 0.5f);
  CHECK(PrefsUtility::Load("missing", "fallback") == "fallback");
  // The key exists but holds text, so reading it as an int gives the default.
  CHECK(PrefsUtility::Load("string", 9) == 9);
}

TEST_CASE("a bool is the key's own name for true and the empty text for false") {
  FreshSave save;
  PrefsUtility::Save("IS_MUTE_KEY", true);
  CHECK(SaveStore::GetString("IS_MUTE_KEY") == "IS_MUTE_KEY");
  CHECK(PrefsUtility::Load("IS_MUTE_KEY", false));
  PrefsUtility::Save("IS_MUTE_KEY", false);
  // False is stored as an empty text, not by removing the key. The fallback "x" in the next check
  // tells a stored empty text from a missing one.
  CHECK(SaveStore::HasKey("IS_MUTE_KEY"));
  CHECK(SaveStore::GetString("IS_MUTE_KEY", "x").empty());
  CHECK_FALSE(PrefsUtility::Load("IS_MUTE_KEY", true));
  CHECK(PrefsUtility::Load("missing", true));
  CHECK_FALSE(PrefsUtility::Load("missing", false));
  // Any non-empty text reads as true.
  SaveStore::SetString("other", "yes");
  CHECK(PrefsUtility::Load("other", false));
}

TEST_CASE("a date is kept as its date text") {
  FreshSave save;
  // The text of a local time depends on the zone's offset, so the zone is fixed before the
  // expected number is compared.
  ScopedTimeZone zone("UTC");
  const game::DateTime time = game::DateTime::FromParts(2000, 1, 1, 16, 32, 0, game::DateTimeKind::Local);
  PrefsUtility::Save("time", time);
  CHECK(SaveStore::GetString("time") == "-8592548625654775808");
  CHECK(PrefsUtility::Load("time", game::DateTime()) == time);
  CHECK(PrefsUtility::Load("missing", time) == time);
}

TEST_CASE("an unreadable date or map gives the default with one log line") {
  FreshSave save;
  SaveStore::SetString("time", "yesterday");
  SaveStore::SetString("map", "%%%");
  const game::DateTime fallback = game::DateTime::FromParts(2020, 5, 6, 7, 8, 9, game::DateTimeKind::Utc);
  hl::LogCapture capture;
  CHECK(PrefsUtility::Load("time", fallback) == fallback);
  CHECK(capture.entries().size() == 1);
  CHECK(PrefsUtility::LoadDict("map").empty());
  CHECK(capture.entries().size() == 2);
  // Load leaves the unreadable text in place, unlike UserData::LoadTimeOfKey, which writes a new
  // time over it.
  CHECK(SaveStore::GetString("time") == "yesterday");
}

TEST_CASE("a map is kept as its map text") {
  FreshSave save;
  CHECK(PrefsUtility::LoadDict("HIGH_SCORE_KEY").empty());
  const std::map<std::string, int> scores{{"1", 300}, {"2", 20}};
  PrefsUtility::SaveDict("HIGH_SCORE_KEY", scores);
  CHECK(SaveStore::GetString("HIGH_SCORE_KEY") == game::EncodeMapText(scores));
  CHECK(PrefsUtility::LoadDict("HIGH_SCORE_KEY") == scores);
}
