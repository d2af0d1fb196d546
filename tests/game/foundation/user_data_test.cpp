/*
 * Drives the static UserData accessors against the in-memory save store and checks what reaches
 * the store and when. The int properties pass straight through to it, while a second group of
 * settings is read once, held in a cache and written out together by Save. Store and cache both
 * outlive a single test, so each case begins with a FreshSave, which clears the two at its start
 * and end. Relaunch drops the cache alone, so what is read after it must have come from the store.
 */
#include <doctest/doctest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/log/debug.h"
#include "engine/store/save_store.h"
#include "game/foundation/map_text.h"
#include "game/foundation/user_data.h"
#include "tests/game/foundation/fresh_save.h"
#include "tests/game/foundation/scoped_time_zone.h"

using game::UserData;
using hl::SaveStore;

namespace {

// One row per int property, so that the same checks run over the whole table. Plain function
// pointers are enough because the accessors are static. `changed` is null for a property with no
// event and must be tested before it is called; it returns a reference, so a handler is added to
// the real event and not to a copy.
struct IntProperty {
  const char* key;
  int defaultValue;
  int (*get)();
  void (*set)(int);
  hl::Event<int>& (*changed)();
};

// Built on the first call and shared by reference afterwards. A new row is picked up by the
// default, write and event tests without further code. Keys must stay unique, because the write
// test compares the number of stored entries with the number of rows.
const std::vector<IntProperty>& IntProperties() {
  static const std::vector<IntProperty> properties = {
      {"KEY_COIN_AMOUNT", 0, UserData::Coins, UserData::SetCoins, UserData::OnUpdateCoin},
      {"KEY_Player_HPLevel", 1, UserData::HPLevel, UserData::SetHPLevel, UserData::OnUpdateHPLevel},
      {"KEY_Player_AttackPowerLevel", 1, UserData::AttackPowerLevel, UserData::SetAttackPowerLevel,
       UserData::OnUpdateAttackPowerLevel},
      {"KEY_Player_DefencePowerLevel", 1, UserData::DefencePowerLevel, UserData::SetDefencePowerLevel,
       UserData::OnUpdateDefencePowerLevel},
      {"KEY_Player_HPLevel_Friend", 1, UserData::HPLevel_Friend, UserData::SetHPLevel_Friend,
       UserData::OnUpdateHPLevel_Friend},
      {"KEY_Player_AttackPowerLevel_Friend", 1, UserData::AttackPowerLevel_Friend,
       UserData::SetAttackPowerLevel_Friend, UserData::OnUpdateAttackPowerLevel_Friend},
      {"KEY_Player_DefencePowerLevel_Friend", 1, UserData::DefencePowerLevel_Friend,
       UserData::SetDefencePowerLevel_Friend, UserData::OnUpdateDefencePowerLevel_Friend},
      {"KEY_Player_HPLevel_Elina", 1, UserData::HPLevel_Elina, UserData::SetHPLevel_Elina,
       UserData::OnUpdateHPLevel_Elina},
      {"KEY_Player_AttackPowerLevel_Elina", 1, UserData::AttackPowerLevel_Elina, UserData::SetAttackPowerLevel_Elina,
       UserData::OnUpdateAttackPowerLevel_Elina},
      {"KEY_Player_DefencePowerLevel_Elina", 1, UserData::DefencePowerLevel_Elina,
       UserData::SetDefencePowerLevel_Elina, UserData::OnUpdateDefencePowerLevel_Elina},
      {"KEY_TomatoAmount", 0, UserData::TomatoAmount, UserData::SetTomatoAmount, nullptr},
      {"KEY_CornAmount", 0, UserData::CornAmount, UserData::SetCornAmount, nullptr},
      {"KEY_AppleAmount", 0, UserData::AppleAmount, UserData::SetAppleAmount, nullptr},
      {"KEY_FishAmount", 0, UserData::FishAmount, UserData::SetFishAmount, nullptr},
      {"KEY_ChickenAmount", 0, UserData::ChickenAmount, UserData::SetChickenAmount, nullptr},
      {"KEY_PorkAmount", 0, UserData::PorkAmount, UserData::SetPorkAmount, nullptr},
      {"KEY_WoodAmount", 0, UserData::WoodAmount, UserData::SetWoodAmount, nullptr},
      {"KEY_CrystalAmount", 0, UserData::CrystalAmount, UserData::SetCrystalAmount, nullptr},
      {"KEY_FocusIslandIndex", 999, UserData::FocusIslandIndex, UserData::SetFocusIslandIndex, nullptr},
      {"KEY_StoryIndex", 0, UserData::StoryIndex, UserData::SetStoryIndex, nullptr},
      {"KEY_IsUnlockElina", 0, UserData::IsUnlockElina, UserData::SetIsUnlockElina, nullptr},
      {"KEY_IsClearFirstIsland", 0, UserData::IsClearFirstIsland, UserData::SetIsClearFirstIsland, nullptr},
      {"KEY_UseNewChara", 0, UserData::UseNewChara, UserData::SetUseNewChara, nullptr},
      {"KEY_GameLevel", 1, UserData::GameLevel, UserData::SetGameLevel, UserData::OnUpdateGameLevel},
      {"KEY_Island1UnlockedCount", 0, UserData::Island1UnlockedCount, UserData::SetIsland1UnlockedCount, nullptr},
      {"KEY_HIDE_DEBUG", 0, UserData::HideDebug, UserData::SetHideDebug, nullptr},
      {"KEY_TutorialIndex", 1, UserData::TutorialIndex, UserData::SetTutorialIndex, nullptr},
      {"KEY_BarTutIndex", 1, UserData::TutorialBarIndex, UserData::SetTutorialBarIndex, nullptr},
      {"KEY_IsShowPopUpbarTutorial", 1, UserData::IsBarTutorial, UserData::SetIsBarTutorial, nullptr},
  };
  return properties;
}

}  // namespace

TEST_CASE("a fresh install reads every default and writes nothing") {
  FreshSave save;
  for (const IntProperty& property : IntProperties()) {
    const std::string shown = property.key;
    CAPTURE(shown);
    // The store is empty here, so the value can only be the getter's own fallback, such as 1 for a
    // level or 0 for an amount.
    CHECK(property.get() == property.defaultValue);
  }
  CHECK(UserData::FocusIslandIndex() == 999);
  // The settings below are not int rows, so they are checked by hand. Vibration is the switch that
  // starts on; both mutes start off.
  CHECK(UserData::IsVibrate());
  CHECK_FALSE(UserData::IsMute());
  CHECK_FALSE(UserData::IsMuteBGM());
  CHECK(UserData::PlayCount() == 0);
  CHECK(UserData::HighScoreDict().empty());
  CHECK(UserData::HighScore() == 0);
  // Must come after every read above: a getter that stored its default while reading would leave
  // an entry here.
  CHECK(SaveStore::Entries().empty());
}

TEST_CASE("each int property writes its own key at once and reads it back") {
  FreshSave save;
  int value = 100;
  for (const IntProperty& property : IntProperties()) {
    const std::string shown = property.key;
    CAPTURE(shown);
    // The value grows with each row, 101 for the first and 102 for the second, so a setter or
    // getter wired to a neighbour's key would show a wrong number.
    property.set(++value);
    // The fallback of -1 is never one of the written values, so a missing key cannot pass for a
    // successful write.
    CHECK(SaveStore::GetInt(property.key, -1) == value);
    CHECK(property.get() == value);
    // Writes behind the property's back. The getter must follow, for the first row from 101 to
    // -101, which proves that int properties are not cached.
    SaveStore::SetInt(property.key, -value);
    CHECK(property.get() == -value);
  }
  // Equal counts mean that no setter wrote an extra key and no two rows share one.
  CHECK(SaveStore::Entries().size() == IntProperties().size());
}

TEST_CASE("a property's event follows its write, with the new value, even when nothing changed") {
  FreshSave save;
  for (const IntProperty& property : IntProperties()) {
    // Rows without an event hold a null pointer here, and calling it would crash.
    if (!property.changed) continue;
    const std::string shown = property.key;
    CAPTURE(shown);
    std::vector<int> seen;
    int storedWhenRaised = -1;
    // The handler reads the store while the event is being raised, so it sees whether the write
    // came first. Had the event preceded the first write, that read would have given -1.
    const auto token = property.changed().Add([&](int v) {
      seen.push_back(v);
      storedWhenRaised = SaveStore::GetInt(property.key, -1);
    });
    property.set(7);
    property.set(7);
    // The handler refers to locals of this loop pass, so it has to go before they do. The later
    // write of 8 shows that removal works: `seen` stays at two entries.
    property.changed().Remove(token);
    property.set(8);
    CHECK(seen == std::vector<int>{7, 7});
    CHECK(storedWhenRaised == 7);
  }
}

TEST_CASE("the music mute is written at once as bool text and raises its event") {
  FreshSave save;
  std::vector<bool> seen;
  const auto token = UserData::OnChangeMuteBGMSetting().Add([&](bool v) { seen.push_back(v); });
  UserData::SetIsMuteBGM(true);
  // The on state is stored as the key's own name and the off state as empty text.
  CHECK(SaveStore::GetString("IS_MUTE_BGM_KEY") == "IS_MUTE_BGM_KEY");
  CHECK(UserData::IsMuteBGM());
  UserData::SetIsMuteBGM(false);
  // The fallback "x" tells stored empty text from a missing key, which would return "x" and fail
  // the check.
  CHECK(SaveStore::GetString("IS_MUTE_BGM_KEY", "x").empty());
  CHECK_FALSE(UserData::IsMuteBGM());
  UserData::OnChangeMuteBGMSetting().Remove(token);
  CHECK(seen == std::vector<bool>{true, false});
}

TEST_CASE("the sound, music and vibration switches are kept at once, without Save") {
  FreshSave save;
  UserData::SetIsMute(true);
  UserData::SetIsMuteBGM(true);
  UserData::SetIsVibrate(false);
  CHECK(SaveStore::HasKey("IS_MUTE_KEY"));
  // With the cache dropped and Save never called, the three reads that follow depend on what the
  // setters themselves wrote.
  FreshSave::Relaunch();
  CHECK(UserData::IsMute());
  CHECK(UserData::IsMuteBGM());
  CHECK_FALSE(UserData::IsVibrate());
  // Switching back matters as well: the stored on state has to be overwritten, not merely left
  // behind.
  UserData::SetIsMute(false);
  FreshSave::Relaunch();
  CHECK_FALSE(UserData::IsMute());
}

TEST_CASE("cached settings are read from the store once and raise their events when set") {
  FreshSave save;
  SaveStore::SetString("IS_VIBRATE_KEY", "");
  SaveStore::SetInt("PLAY_COUNT_KEY", 4);
  // These first reads fill the cache from the values planted above.
  CHECK_FALSE(UserData::IsVibrate());
  CHECK(UserData::PlayCount() == 4);
  // Changes the store directly, past the setters. The cache is already filled, so the play count
  // stays 4 although the store now says 9.
  SaveStore::SetString("IS_VIBRATE_KEY", "IS_VIBRATE_KEY");
  SaveStore::SetInt("PLAY_COUNT_KEY", 9);
  CHECK_FALSE(UserData::IsVibrate());
  CHECK(UserData::PlayCount() == 4);

  std::vector<bool> mute, vibrate;
  const auto muteToken = UserData::OnChangeMuteSetting().Add([&](bool v) { mute.push_back(v); });
  const auto vibrateToken = UserData::OnChangeVibrateSetting().Add([&](bool v) { vibrate.push_back(v); });
  UserData::SetIsMute(true);
  UserData::SetIsVibrate(true);
  // Setting the same value again still raises the event, hence two entries in `vibrate`.
  UserData::SetIsVibrate(true);
  UserData::OnChangeMuteSetting().Remove(muteToken);
  UserData::OnChangeVibrateSetting().Remove(vibrateToken);
  CHECK(mute == std::vector<bool>{true});
  CHECK(vibrate == std::vector<bool>{true, true});
}

TEST_CASE("a cached setting set before its first read is not replaced by the stored one") {
  FreshSave save;
  SaveStore::SetString("IS_MUTE_KEY", "IS_MUTE_KEY");
  SaveStore::SetInt("PLAY_COUNT_KEY", 4);
  // Setting has to mark the value as held. If the first read still loaded from the store, the play
  // count would fall back from 5 to 4 and the mute would return.
  UserData::SetIsMute(false);
  UserData::SetPlayCount(5);
  CHECK_FALSE(UserData::IsMute());
  CHECK(UserData::PlayCount() == 5);
}

TEST_CASE("Save on a fresh install writes the five cached settings with their defaults") {
  FreshSave save;
  // The default time is a local one and its stored text depends on the zone, so the zone is fixed
  // before Save runs.
  ScopedTimeZone zone("UTC");
  hl::LogCapture capture;
  UserData::Save();
  const std::vector<hl::StoreEntry> entries = SaveStore::Entries();
  // The music mute is not among the five: its setter writes it directly, and nothing has set it
  // here.
  REQUIRE(entries.size() == 5);
  // Keyed by name so that the checks do not depend on the order in which the store lists its
  // entries.
  std::map<std::string, hl::StoreValue> stored;
  for (const hl::StoreEntry& entry : entries) stored.emplace(entry.key, entry.value);
  // Comparing whole store values checks the type along with the content: an int 0 does not equal
  // the text "0".
  CHECK(stored.at("PLAY_COUNT_KEY") == hl::StoreValue(0));
  CHECK(stored.at("IS_MUTE_KEY") == hl::StoreValue(std::string()));
  CHECK(stored.at("IS_VIBRATE_KEY") == hl::StoreValue(std::string("IS_VIBRATE_KEY")));
  // 2000-01-01 16:32:00 local time, here UTC.
  CHECK(stored.at("TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY") == hl::StoreValue(std::string("-8592548625654775808")));
  // Yields null if the entry is not text, and the REQUIRE then stops the test before the pointer
  // is used. The text is decoded before comparing, so the check is on the map and not on its
  // spelling.
  const std::string* map = std::get_if<std::string>(&stored.at("HIGH_SCORE_KEY"));
  REQUIRE(map != nullptr);
  CHECK(game::DecodeMapText(*map) == std::map<std::string, int>{});
  CHECK(capture.entries().size() == 1);
}

TEST_CASE("Save writes what the cached settings hold, and a relaunch reads it back") {
  FreshSave save;
  const game::DateTime pushed = game::DateTime::FromParts(2024, 2, 3, 4, 5, 6, game::DateTimeKind::Utc);
  UserData::SetIsMute(true);
  UserData::SetIsVibrate(false);
  UserData::SetPlayCount(12);
  UserData::SetTimeOfPushedHouseAdButton(pushed);
  UserData::SetHighScore(3400);
  UserData::Save();
  CHECK(SaveStore::GetString("IS_MUTE_KEY") == "IS_MUTE_KEY");
  CHECK(SaveStore::GetString("IS_VIBRATE_KEY", "x").empty());
  CHECK(SaveStore::GetInt("PLAY_COUNT_KEY") == 12);
  // Without this the reads below would be answered from the cache and prove nothing about what
  // Save wrote.
  FreshSave::Relaunch();
  CHECK(UserData::IsMute());
  CHECK_FALSE(UserData::IsVibrate());
  CHECK(UserData::PlayCount() == 12);
  CHECK(UserData::TimeOfPushedHouseAdButton() == pushed);
  // A single high score is held as a map entry, here under "1"; HighScore then finds it again
  // through the map.
  CHECK(UserData::HighScoreDict() == std::map<std::string, int>{{"1", 3400}});
  CHECK(UserData::HighScore() == 3400);
}

TEST_CASE("Save writes back a setting stored earlier but never read in this run") {
  FreshSave save;
  SaveStore::SetInt("PLAY_COUNT_KEY", 31);
  SaveStore::SetString("IS_MUTE_KEY", "IS_MUTE_KEY");
  // Save has to load what it has not yet read before writing. If it wrote bare defaults, the
  // stored 31 would become 0 and the mute would be lost.
  UserData::Save();
  CHECK(SaveStore::GetInt("PLAY_COUNT_KEY") == 31);
  CHECK(SaveStore::GetString("IS_MUTE_KEY") == "IS_MUTE_KEY");
}

TEST_CASE("the cached settings outlive a reset of the store") {
  FreshSave save;
  UserData::SetPlayCount(3);
  // Empties the store but leaves the cache, so the count of 3 is still answered from memory.
  SaveStore::DeleteAll();
  CHECK(UserData::PlayCount() == 3);
}

TEST_CASE("parameterised keys replace {0} with the number") {
  FreshSave save;
  // A key never written reads as 0.
  CHECK(UserData::GetValueKey("IslandLock_{0}", 2) == 0);
  UserData::SetValueKey("IslandLock_{0}", 2, 1);
  // Text after the placeholder is kept, so the lock and its price land under two separate keys for
  // the same number 2.
  UserData::SetValueKey("IslandLock_{0}_Price", 2, 350);
  CHECK(SaveStore::GetInt("IslandLock_2") == 1);
  CHECK(SaveStore::GetInt("IslandLock_2_Price") == 350);
  CHECK(UserData::GetValueKey("IslandLock_{0}", 2) == 1);
  // Zero is substituted like any other number and is not taken for a missing one.
  UserData::SetValueKey("Chara_{0}_Unlocked", 0, 1);
  CHECK(SaveStore::GetInt("Chara_0_Unlocked") == 1);
}
