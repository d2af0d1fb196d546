/*
 * Checks the table that gives a save key its kind, and the parser that turns a typed text into the
 * stored form of that kind. SavedKindOf picks the kind, ParseSavedValue returns a value or fills
 * an error, and StoreSavedValue then puts the value in the store. The cases read the results
 * through UserData, which ties the table to the game's own readers. The last case goes the other
 * way: it lets UserData write and requires the table and the parser to accept what was written.
 */
#include <doctest/doctest.h>

#include <climits>
#include <string>
#include <variant>

#include "engine/store/save_store.h"
#include "game/foundation/date_time.h"
#include "game/foundation/saved_value.h"
#include "game/foundation/user_data.h"
#include "tests/game/foundation/fresh_save.h"

using game::SavedKind;
using game::UserData;
using hl::SaveStore;

// An indexed key must carry its number just as an int prints. So "-1" and "2147483647" match,
// while "02", "+2" and 2147483648, one past the largest int, do not. Letter case and a trailing
// blank count as well.
TEST_CASE("every save key has its kind; indexed keys match only the text their owners write") {
  struct Case {
    const char* key;
    std::optional<SavedKind> kind;
  };
  const Case cases[] = {
      {"KEY_COIN_AMOUNT", SavedKind::Int},
      {"KEY_FocusIslandIndex", SavedKind::Int},
      {"KEY_StoryIndex", SavedKind::Int},
      {"KEY_IsShowPopUpbarTutorial", SavedKind::Int},
      {"PLAY_COUNT_KEY", SavedKind::Int},
      {"IS_MUTE_BGM_KEY", SavedKind::BoolText},
      {"IS_MUTE_KEY", SavedKind::BoolText},
      {"IS_VIBRATE_KEY", SavedKind::BoolText},
      {"TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY", SavedKind::DateText},
      {"Key_next_date_reward", SavedKind::DateText},
      {"INTERUPTION_TIME", SavedKind::BinaryDateText},
      {"HIGH_SCORE_KEY", SavedKind::MapText},
      {"Chara_0_Unlocked", SavedKind::Int},
      {"IslandLock_2", SavedKind::Int},
      {"IslandLock_12_Price", SavedKind::Int},
      {"SeaZone_-1", SavedKind::Int},
      {"SeaZone_2147483647_Price", SavedKind::Int},
      {"SeaZone_2147483648", std::nullopt},
      {"IslandLock_", std::nullopt},
      {"IslandLock_02", std::nullopt},
      {"IslandLock_+2", std::nullopt},
      {"IslandLock_2x", std::nullopt},
      {"IslandLock_{0}", std::nullopt},
      {"Chara__Unlocked", std::nullopt},
      {"KEY_COIN_AMOUNT ", std::nullopt},
      {"key_coin_amount", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    CAPTURE(c.key);
    CHECK(game::SavedKindOf(c.key) == c.kind);
  }
}

TEST_CASE("a value text becomes the stored form of its key's kind, or a clear refusal") {
  FreshSave fresh;
  struct Case {
    const char* key;
    const char* text;
    // The alternative matters as much as the value: an int kind must hold an int here, and the
    // text kinds a string, even when the text is all digits.
    std::variant<int, std::string> stored;
  };
  const Case good[] = {
      {"KEY_StoryIndex", "2", 2},
      {"KEY_COIN_AMOUNT", "-2147483648", INT_MIN},
      {"IslandLock_2", "1", 1},
      {"IS_MUTE_KEY", "true", std::string("IS_MUTE_KEY")},
      {"IS_VIBRATE_KEY", "false", std::string()},
      {"TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY", "-8592548625654775808", std::string("-8592548625654775808")},
      {"INTERUPTION_TIME", "101", std::string("101")},
      {"HIGH_SCORE_KEY", "AAAAAA==", std::string("AAAAAA==")},
  };
  for (const Case& c : good) {
    CAPTURE(c.key);
    std::string error;
    // Parsing only builds the value, and the store changes in StoreSavedValue. On success the
    // error text must stay empty.
    const auto value = game::ParseSavedValue(c.key, c.text, error);
    REQUIRE(value);
    CHECK(error.empty());
    CHECK(value->stored == c.stored);
    game::StoreSavedValue(*value);
  }
  // UserData reads settings such as the mute from the store once and then keeps them, so these
  // reads must come after the loop has stored everything.
  CHECK(UserData::StoryIndex() == 2);
  CHECK(UserData::Coins() == INT_MIN);
  CHECK(SaveStore::GetInt("IslandLock_2") == 1);
  CHECK(UserData::IsMute());
  CHECK_FALSE(UserData::IsVibrate());
  CHECK(UserData::TimeOfPushedHouseAdButton() ==
        game::DateTime::FromParts(2000, 1, 1, 16, 32, 0, game::DateTimeKind::Local));
  // The digits are base two: 101 is 4 + 1 = 5.
  CHECK(UserData::InteruptionTime() == 5);
  // "AAAAAA==" decodes to four zero bytes, which is a map with no entries.
  CHECK(UserData::HighScoreDict().empty());

  struct Bad {
    const char* key;
    const char* text;
    // Only a part of the error text, so the rest of the wording may change freely.
    const char* message;
  };
  const Bad bad[] = {
      {"KEY_NoSuchThing", "1", "no key \"KEY_NoSuchThing\""},
      {"KEY_StoryIndex", "two", "a whole number"},
      {"KEY_StoryIndex", "", "a whole number"},
      {"KEY_StoryIndex", "2.5", "a whole number"},
      {"KEY_StoryIndex", " 2", "a whole number"},
      {"KEY_COIN_AMOUNT", "2147483648", "32 bits"},
      {"IS_MUTE_KEY", "1", "true or false"},
      {"IS_MUTE_KEY", "yes", "true or false"},
      {"TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY", "2000-01-01", "decimal digits"},
      {"INTERUPTION_TIME", "102", "binary digits"},
      {"HIGH_SCORE_KEY", "not base64!", "base64"},
  };
  // A refused text must leave no new key behind, so the entry count is taken before the loop and
  // compared after it.
  const auto before = SaveStore::Entries();
  for (const Bad& c : bad) {
    CAPTURE(c.key);
    CAPTURE(c.text);
    std::string error;
    CHECK_FALSE(game::ParseSavedValue(c.key, c.text, error));
    CHECK(error.find(c.message) != std::string::npos);
  }
  CHECK(SaveStore::Entries().size() == before.size());
}

TEST_CASE("every key the save model writes is in the key table, in the kind it is written in") {
  FreshSave fresh;
  UserData::SetCoins(5);
  UserData::SetStoryIndex(1);
  UserData::SetIsMuteBGM(true);
  UserData::SetHighScore(40);
  UserData::SetInteruptionTime(game::DateTime::UtcNow().ToBinary());
  UserData::LoadTimeOfKey("Key_next_date_reward");
  UserData::Save();
  const auto entries = SaveStore::Entries();
  // Save writes five cached settings, the high score among them. The coins, story index, music
  // mute, interruption time and reward date add five more.
  REQUIRE(entries.size() == 10);
  for (const hl::StoreEntry& entry : entries) {
    CAPTURE(entry.key);
    const auto kind = game::SavedKindOf(entry.key);
    REQUIRE(kind);
    const int* number = std::get_if<int>(&entry.value);
    // A number in the store and the Int kind must go together, in both directions.
    CHECK((number != nullptr) == (*kind == SavedKind::Int));
    // What the game wrote reads back as a value of the key's kind.
    const std::string text = number ? std::to_string(*number) : std::get<std::string>(entry.value);
    std::string error;
    // The parser takes the words true and false, while the store holds the key's name or an empty
    // text, so a bool is translated first. The other kinds are parsed from their stored text
    // directly.
    const std::string given = *kind == SavedKind::BoolText ? (text.empty() ? "false" : "true") : text;
    const auto value = game::ParseSavedValue(entry.key, given, error);
    REQUIRE(value);
    if (number) {
      CHECK(value->stored == std::variant<int, std::string>(*number));
    } else {
      CHECK(value->stored == std::variant<int, std::string>(text));
    }
  }
}
