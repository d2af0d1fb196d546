#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "game/foundation/date_time.h"

namespace game {

// The game's save model: one property per saved value. Plain properties read the store on
// every access and write at once; a setter with an event raises it after the write, even when
// the value did not change. IsMute, IsVibrate, PlayCount, TimeOfPushedHouseAdButton and
// HighScoreDict are cached in memory for the process and reach the store only through Save().
class UserData {
 public:
  UserData() = delete;

  static int Coins();
  static void SetCoins(int value);
  static hl::Event<int>& OnUpdateCoin();

  static int HPLevel();
  static void SetHPLevel(int value);
  static hl::Event<int>& OnUpdateHPLevel();
  static int AttackPowerLevel();
  static void SetAttackPowerLevel(int value);
  static hl::Event<int>& OnUpdateAttackPowerLevel();
  static int DefencePowerLevel();
  static void SetDefencePowerLevel(int value);
  static hl::Event<int>& OnUpdateDefencePowerLevel();

  static int HPLevel_Friend();
  static void SetHPLevel_Friend(int value);
  static hl::Event<int>& OnUpdateHPLevel_Friend();
  static int AttackPowerLevel_Friend();
  static void SetAttackPowerLevel_Friend(int value);
  static hl::Event<int>& OnUpdateAttackPowerLevel_Friend();
  static int DefencePowerLevel_Friend();
  static void SetDefencePowerLevel_Friend(int value);
  static hl::Event<int>& OnUpdateDefencePowerLevel_Friend();

  static int HPLevel_Elina();
  static void SetHPLevel_Elina(int value);
  static hl::Event<int>& OnUpdateHPLevel_Elina();
  static int AttackPowerLevel_Elina();
  static void SetAttackPowerLevel_Elina(int value);
  static hl::Event<int>& OnUpdateAttackPowerLevel_Elina();
  static int DefencePowerLevel_Elina();
  static void SetDefencePowerLevel_Elina(int value);
  static hl::Event<int>& OnUpdateDefencePowerLevel_Elina();

  // Bag counts.
  static int TomatoAmount();
  static void SetTomatoAmount(int value);
  static int CornAmount();
  static void SetCornAmount(int value);
  static int AppleAmount();
  static void SetAppleAmount(int value);
  static int FishAmount();
  static void SetFishAmount(int value);
  static int ChickenAmount();
  static void SetChickenAmount(int value);
  static int PorkAmount();
  static void SetPorkAmount(int value);
  static int WoodAmount();
  static void SetWoodAmount(int value);
  static int CrystalAmount();
  static void SetCrystalAmount(int value);

  // kAtSea at sea, 0 on the first island.
  static int FocusIslandIndex();
  static void SetFocusIslandIndex(int value);
  static constexpr int kAtSea = 999;
  static bool IsAtSea() { return FocusIslandIndex() == kAtSea; }
  // Story progress, 0 to 5.
  static int StoryIndex();
  static void SetStoryIndex(int value);
  // 1 once Elina has joined.
  static int IsUnlockElina();
  static void SetIsUnlockElina(int value);
  // 1 once the first boss is beaten.
  static int IsClearFirstIsland();
  static void SetIsClearFirstIsland(int value);
  // 1 selects the alternative character models.
  static int UseNewChara();
  static void SetUseNewChara(int value);

  static int GameLevel();
  static void SetGameLevel(int value);
  static hl::Event<int>& OnUpdateGameLevel();

  static int Island1UnlockedCount();
  static void SetIsland1UnlockedCount(int value);
  static int HideDebug();
  static void SetHideDebug(int value);
  static int TutorialIndex();
  static void SetTutorialIndex(int value);
  static int TutorialBarIndex();
  static void SetTutorialBarIndex(int value);
  static int IsBarTutorial();
  static void SetIsBarTutorial(int value);

  // Music mute, written at once.
  static bool IsMuteBGM();
  static void SetIsMuteBGM(bool value);
  static hl::Event<bool>& OnChangeMuteBGMSetting();

  // Cached settings. A setter also counts as the first read, so a value set before any read
  // is never replaced by the stored one.
  static bool IsMute();
  static void SetIsMute(bool value);
  static hl::Event<bool>& OnChangeMuteSetting();
  static bool IsVibrate();
  static void SetIsVibrate(bool value);
  static hl::Event<bool>& OnChangeVibrateSetting();
  static int PlayCount();
  static void SetPlayCount(int value);
  static DateTime TimeOfPushedHouseAdButton();
  static void SetTimeOfPushedHouseAdButton(const DateTime& value);
  static const std::map<std::string, int>& HighScoreDict();
  static void SetHighScoreDict(std::map<std::string, int> value);
  // Entry "1" of HighScoreDict, 0 when absent.
  static int HighScore();
  static void SetHighScore(int value);

  // Writes the five cached values, flushes the store to disk and logs.
  static void Save();

  // The binary form of the last interruption time; the 64-bit maximum when none is stored.
  static std::int64_t InteruptionTime();
  // Only moves forward: a time before the stored one is ignored. Flushes the store at once.
  static void SetInteruptionTime(std::int64_t value);

  // The time saved under `keyName`; a missing key is started with the current local time.
  static DateTime LoadTimeOfKey(std::string_view keyName);
  static void SaveTimeOfKey(std::string_view keyName, const DateTime& time);

  // The int under `keyFormat` with every "{0}" replaced by `parameter`.
  static int GetValueKey(std::string_view keyFormat, int parameter);
  static void SetValueKey(std::string_view keyFormat, int parameter, int value);
};

// The kinds of value the game keeps in the store (see prefs_utility.h for the texts).
enum class SavedKind { Int, BoolText, DateText, BinaryDateText, MapText };

// The kind of value kept under `key`: one of the save model's keys, or one the game builds
// with a decimal index ("IslandLock_2"); nothing for a key the game does not keep.
std::optional<SavedKind> SavedKindOf(std::string_view key);

namespace detail {
// Tests only: forgets the cached settings, as a new process would.
void ResetUserDataCache();
}  // namespace detail

}  // namespace game
