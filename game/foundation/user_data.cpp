/*
 * Reads and writes the game's progress and settings through one key-value store. Most values are
 * plain ints: a getter goes through Read with the key's default, a setter through Write, and some
 * setters then raise an event. Five settings sit in a process-wide cache that loads from the store
 * on first access; mute and vibration are also written when set, while play count, the ad button
 * time and the high score map wait for UserData::Save. Two kinds of time and the index-built keys
 * skip the cache. A table of key patterns lets SavedKindOf tell what kind of value a key holds.
 */
#include "game/foundation/user_data.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "engine/log/debug.h"
#include "engine/store/save_store.h"
#include "game/foundation/date_text.h"
#include "game/foundation/prefs_utility.h"

namespace game {
namespace {

using hl::SaveStore;

// Ties a store key to the value Read falls back on, so a getter and its setter cannot drift apart
// on either one.
struct IntKey {
  const char* key;
  int defaultValue;
};

// The key texts name values in existing saves: changing one makes a stored value unreachable, and
// the default is read instead. In this list, amounts start at 0 and levels at 1.
constexpr IntKey kCoins{"KEY_COIN_AMOUNT", 0};
constexpr IntKey kHPLevel{"KEY_Player_HPLevel", 1};
constexpr IntKey kAttackPowerLevel{"KEY_Player_AttackPowerLevel", 1};
constexpr IntKey kDefencePowerLevel{"KEY_Player_DefencePowerLevel", 1};
constexpr IntKey kHPLevel_Friend{"KEY_Player_HPLevel_Friend", 1};
constexpr IntKey kAttackPowerLevel_Friend{"KEY_Player_AttackPowerLevel_Friend", 1};
constexpr IntKey kDefencePowerLevel_Friend{"KEY_Player_DefencePowerLevel_Friend", 1};
constexpr IntKey kHPLevel_Elina{"KEY_Player_HPLevel_Elina", 1};
constexpr IntKey kAttackPowerLevel_Elina{"KEY_Player_AttackPowerLevel_Elina", 1};
constexpr IntKey kDefencePowerLevel_Elina{"KEY_Player_DefencePowerLevel_Elina", 1};
constexpr IntKey kTomatoAmount{"KEY_TomatoAmount", 0};
constexpr IntKey kCornAmount{"KEY_CornAmount", 0};
constexpr IntKey kAppleAmount{"KEY_AppleAmount", 0};
constexpr IntKey kFishAmount{"KEY_FishAmount", 0};
constexpr IntKey kChickenAmount{"KEY_ChickenAmount", 0};
constexpr IntKey kPorkAmount{"KEY_PorkAmount", 0};
constexpr IntKey kWoodAmount{"KEY_WoodAmount", 0};
constexpr IntKey kCrystalAmount{"KEY_CrystalAmount", 0};
// Defaults to 999 rather than 0, because 0 already means the first island; a new save therefore
// starts at sea.
constexpr IntKey kFocusIslandIndex{"KEY_FocusIslandIndex", UserData::kAtSea};
constexpr IntKey kStoryIndex{"KEY_StoryIndex", 0};
constexpr IntKey kIsUnlockElina{"KEY_IsUnlockElina", 0};
constexpr IntKey kIsClearFirstIsland{"KEY_IsClearFirstIsland", 0};
constexpr IntKey kUseNewChara{"KEY_UseNewChara", 0};
constexpr IntKey kGameLevel{"KEY_GameLevel", 1};
constexpr IntKey kIsland1UnlockedCount{"KEY_Island1UnlockedCount", 0};
constexpr IntKey kHideDebug{"KEY_HIDE_DEBUG", 0};
constexpr IntKey kTutorialIndex{"KEY_TutorialIndex", 1};
constexpr IntKey kTutorialBarIndex{"KEY_BarTutIndex", 1};
constexpr IntKey kIsBarTutorial{"KEY_IsShowPopUpbarTutorial", 1};

constexpr const char* kIsMuteBGM = "IS_MUTE_BGM_KEY";
constexpr const char* kIsMute = "IS_MUTE_KEY";
constexpr const char* kIsVibrate = "IS_VIBRATE_KEY";
constexpr const char* kPlayCount = "PLAY_COUNT_KEY";
constexpr const char* kTimeOfPushedHouseAdButton = "TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY";
constexpr const char* kHighScore = "HIGH_SCORE_KEY";
// The one entry of the high score map that HighScore and SetHighScore work on; other entries are
// left alone.
constexpr const char* kHighScoreEntry = "1";
constexpr const char* kInteruptionTime = "INTERUPTION_TIME";
// Marks "no time stored". SetInteruptionTime tests for it before decoding, so it is never compared
// as if it were a date.
constexpr std::int64_t kNoInteruptionTime = std::numeric_limits<std::int64_t>::max();

// One row of the table SavedKindOf scans. A key without a slot has to match exactly.
struct SavedKey {
  const char* key;  // "{0}" stands for a decimal index
  SavedKind kind;
};

// Every key the game keeps, with its kind: the save model's own, then those other parts of
// the game build with an index or read through LoadTimeOfKey.
constexpr SavedKey kSavedKeys[] = {
    {kCoins.key, SavedKind::Int},
    {kHPLevel.key, SavedKind::Int},
    {kAttackPowerLevel.key, SavedKind::Int},
    {kDefencePowerLevel.key, SavedKind::Int},
    {kHPLevel_Friend.key, SavedKind::Int},
    {kAttackPowerLevel_Friend.key, SavedKind::Int},
    {kDefencePowerLevel_Friend.key, SavedKind::Int},
    {kHPLevel_Elina.key, SavedKind::Int},
    {kAttackPowerLevel_Elina.key, SavedKind::Int},
    {kDefencePowerLevel_Elina.key, SavedKind::Int},
    {kTomatoAmount.key, SavedKind::Int},
    {kCornAmount.key, SavedKind::Int},
    {kAppleAmount.key, SavedKind::Int},
    {kFishAmount.key, SavedKind::Int},
    {kChickenAmount.key, SavedKind::Int},
    {kPorkAmount.key, SavedKind::Int},
    {kWoodAmount.key, SavedKind::Int},
    {kCrystalAmount.key, SavedKind::Int},
    {kFocusIslandIndex.key, SavedKind::Int},
    {kStoryIndex.key, SavedKind::Int},
    {kIsUnlockElina.key, SavedKind::Int},
    {kIsClearFirstIsland.key, SavedKind::Int},
    {kUseNewChara.key, SavedKind::Int},
    {kGameLevel.key, SavedKind::Int},
    {kIsland1UnlockedCount.key, SavedKind::Int},
    {kHideDebug.key, SavedKind::Int},
    {kTutorialIndex.key, SavedKind::Int},
    {kTutorialBarIndex.key, SavedKind::Int},
    {kIsBarTutorial.key, SavedKind::Int},
    {kIsMuteBGM, SavedKind::BoolText},
    {kIsMute, SavedKind::BoolText},
    {kIsVibrate, SavedKind::BoolText},
    {kPlayCount, SavedKind::Int},
    {kTimeOfPushedHouseAdButton, SavedKind::DateText},
    {kHighScore, SavedKind::MapText},
    {kInteruptionTime, SavedKind::BinaryDateText},
    {"Chara_{0}_Unlocked", SavedKind::Int},
    {"IslandLock_{0}", SavedKind::Int},
    {"IslandLock_{0}_Price", SavedKind::Int},
    {"SeaZone_{0}", SavedKind::Int},
    {"SeaZone_{0}_Price", SavedKind::Int},
    {"Key_next_date_reward", SavedKind::DateText},
};

// Whether `key` is `pattern` with its "{0}" (if any) replaced by a decimal int.
bool MatchesKey(std::string_view pattern, std::string_view key) {
  // Splits the pattern around its first slot only, which is enough while no pattern in the table
  // has more than one. FormatKey, in contrast, fills every slot it finds.
  const std::size_t slot = pattern.find("{0}");
  if (slot == std::string_view::npos) return pattern == key;
  const std::string_view head = pattern.substr(0, slot);
  const std::string_view tail = pattern.substr(slot + 3);
  // The <= demands at least one character for the number, which keeps head and tail from
  // overlapping and makes number[0] below a real character.
  if (key.size() <= head.size() + tail.size() || key.substr(0, head.size()) != head ||
      key.substr(key.size() - tail.size()) != tail) {
    return false;
  }
  // Only the text FormatKey would write: no leading zeros, no plus sign.
  const std::string number(key.substr(head.size(), key.size() - head.size() - tail.size()));
  // A minus sign may only come before a digit from 1 to 9. Zero is accepted solely as "0", so "-",
  // "-0" and "02" all fail here.
  const std::size_t firstDigit = number[0] == '-' ? 1 : 0;
  if (firstDigit >= number.size() || number[firstDigit] < '1' || number[firstDigit] > '9') return number == "0";
  // strtoll sets errno on overflow but never clears it, so an old error would otherwise reject a
  // good number.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(number.c_str(), &end, 10);
  // The end check rejects trailing text: "IslandLock_2_Price" tried against "IslandLock_{0}"
  // leaves "2_Price", where parsing stops at the underscore. The range check rejects numbers such
  // as 3000000000 that fit a long long but not an int.
  return errno == 0 && *end == '\0' && value >= std::numeric_limits<int>::min() &&
         value <= std::numeric_limits<int>::max();
}

// Nothing is kept in memory here, so a value changed directly in the store shows up on the next
// read.
int Read(const IntKey& key) { return SaveStore::GetInt(key.key, key.defaultValue); }
void Write(const IntKey& key, int value) { SaveStore::SetInt(key.key, value); }
// Writes before raising the event, so a listener that calls the getter finds the new value already
// in the store.
void Write(const IntKey& key, int value, hl::Event<int>& changed) {
  Write(key, value);
  changed.Invoke(value);
}

// A cached setting: its initial value doubles as the default of the first read.
template <class T>
struct Cached {
  T value;
  // False until the first read or the first Set; from then on the store is not consulted again for
  // this value.
  bool loaded = false;
};

// The braces set only the value and leave loaded false, so these are fallbacks for the first read,
// not settings already in force. Vibration is on unless the store says otherwise.
struct Cache {
  Cached<int> playCount{0};
  Cached<bool> isMute{false};
  Cached<bool> isVibrate{true};
  Cached<DateTime> timeOfPushedHouseAdButton{DateTime::FromParts(2000, 1, 1, 16, 32, 0, DateTimeKind::Local)};
  Cached<std::map<std::string, int>> highScoreDict{};
};

// Built on the first call, not at program start, so the date default is not computed during static
// initialisation. Callers share this one instance and may change it.
Cache& TheCache() {
  static Cache cache;
  return cache;
}

// Returns a reference into the cache, so a later Set or cache reset changes what the caller sees
// unless it took a copy.
template <class T>
const T& Get(Cached<T>& cached, const char* key) {
  if (!cached.loaded) {
    cached.value = PrefsUtility::Load(key, cached.value);
    cached.loaded = true;
  }
  return cached.value;
}

// Stands apart from Get because LoadDict takes no default: whatever it returns replaces the
// initial empty map.
const std::map<std::string, int>& GetDict(Cached<std::map<std::string, int>>& cached, const char* key) {
  if (!cached.loaded) {
    cached.value = PrefsUtility::LoadDict(key);
    cached.loaded = true;
  }
  return cached.value;
}

// Touches memory only; a caller that wants the value in the store must write it there itself.
// Marking it loaded keeps the next Get from overwriting it.
template <class T>
void Set(Cached<T>& cached, T value) {
  cached.value = std::move(value);
  cached.loaded = true;
}

// Copies the text before each slot, adds the number and goes on after the slot's three characters.
// For "IslandLock_{0}_Price" and 2, the slot is at 11, the search resumes at 14 and the result is
// "IslandLock_2_Price". A format without a slot comes back unchanged.
std::string FormatKey(std::string_view keyFormat, int parameter) {
  const std::string number = std::to_string(parameter);
  std::string key;
  std::size_t start = 0;
  for (std::size_t found; (found = keyFormat.find("{0}", start)) != std::string_view::npos;) {
    key.append(keyFormat.substr(start, found - start)).append(number);
    start = found + 3;
  }
  return key.append(keyFormat.substr(start));
}

}  // namespace

int UserData::Coins() { return Read(kCoins); }
// The amount is stored as given, with no lower or upper limit, so spending code has to check the
// balance first.
void UserData::SetCoins(int value) { Write(kCoins, value, OnUpdateCoin()); }
// The event is created by whichever comes first, a subscriber or a setter, so listeners can be
// attached in any order. The other event accessors here work the same way.
hl::Event<int>& UserData::OnUpdateCoin() {
  static hl::Event<int> event;
  return event;
}

int UserData::HPLevel() { return Read(kHPLevel); }
void UserData::SetHPLevel(int value) { Write(kHPLevel, value, OnUpdateHPLevel()); }
hl::Event<int>& UserData::OnUpdateHPLevel() {
  static hl::Event<int> event;
  return event;
}

int UserData::AttackPowerLevel() { return Read(kAttackPowerLevel); }
void UserData::SetAttackPowerLevel(int value) { Write(kAttackPowerLevel, value, OnUpdateAttackPowerLevel()); }
hl::Event<int>& UserData::OnUpdateAttackPowerLevel() {
  static hl::Event<int> event;
  return event;
}

int UserData::DefencePowerLevel() { return Read(kDefencePowerLevel); }
void UserData::SetDefencePowerLevel(int value) { Write(kDefencePowerLevel, value, OnUpdateDefencePowerLevel()); }
hl::Event<int>& UserData::OnUpdateDefencePowerLevel() {
  static hl::Event<int> event;
  return event;
}

int UserData::HPLevel_Friend() { return Read(kHPLevel_Friend); }
void UserData::SetHPLevel_Friend(int value) { Write(kHPLevel_Friend, value, OnUpdateHPLevel_Friend()); }
hl::Event<int>& UserData::OnUpdateHPLevel_Friend() {
  static hl::Event<int> event;
  return event;
}

int UserData::AttackPowerLevel_Friend() { return Read(kAttackPowerLevel_Friend); }
void UserData::SetAttackPowerLevel_Friend(int value) { Write(kAttackPowerLevel_Friend, value, OnUpdateAttackPowerLevel_Friend()); }
hl::Event<int>& UserData::OnUpdateAttackPowerLevel_Friend() {
  static hl::Event<int> event;
  return event;
}

int UserData::DefencePowerLevel_Friend() { return Read(kDefencePowerLevel_Friend); }
void UserData::SetDefencePowerLevel_Friend(int value) { Write(kDefencePowerLevel_Friend, value, OnUpdateDefencePowerLevel_Friend()); }
hl::Event<int>& UserData::OnUpdateDefencePowerLevel_Friend() {
  static hl::Event<int> event;
  return event;
}

int UserData::HPLevel_Elina() { return Read(kHPLevel_Elina); }
void UserData::SetHPLevel_Elina(int value) { Write(kHPLevel_Elina, value, OnUpdateHPLevel_Elina()); }
hl::Event<int>& UserData::OnUpdateHPLevel_Elina() {
  static hl::Event<int> event;
  return event;
}

int UserData::AttackPowerLevel_Elina() { return Read(kAttackPowerLevel_Elina); }
void UserData::SetAttackPowerLevel_Elina(int value) { Write(kAttackPowerLevel_Elina, value, OnUpdateAttackPowerLevel_Elina()); }
hl::Event<int>& UserData::OnUpdateAttackPowerLevel_Elina() {
  static hl::Event<int> event;
  return event;
}

int UserData::DefencePowerLevel_Elina() { return Read(kDefencePowerLevel_Elina); }
void UserData::SetDefencePowerLevel_Elina(int value) { Write(kDefencePowerLevel_Elina, value, OnUpdateDefencePowerLevel_Elina()); }
hl::Event<int>& UserData::OnUpdateDefencePowerLevel_Elina() {
  static hl::Event<int> event;
  return event;
}

// The bag counts raise no event, so anything displaying them has to read them again after a
// change.
int UserData::TomatoAmount() { return Read(kTomatoAmount); }
void UserData::SetTomatoAmount(int value) { Write(kTomatoAmount, value); }

int UserData::CornAmount() { return Read(kCornAmount); }
void UserData::SetCornAmount(int value) { Write(kCornAmount, value); }

int UserData::AppleAmount() { return Read(kAppleAmount); }
void UserData::SetAppleAmount(int value) { Write(kAppleAmount, value); }

int UserData::FishAmount() { return Read(kFishAmount); }
void UserData::SetFishAmount(int value) { Write(kFishAmount, value); }

int UserData::ChickenAmount() { return Read(kChickenAmount); }
void UserData::SetChickenAmount(int value) { Write(kChickenAmount, value); }

int UserData::PorkAmount() { return Read(kPorkAmount); }
void UserData::SetPorkAmount(int value) { Write(kPorkAmount, value); }

int UserData::WoodAmount() { return Read(kWoodAmount); }
void UserData::SetWoodAmount(int value) { Write(kWoodAmount, value); }

int UserData::CrystalAmount() { return Read(kCrystalAmount); }
void UserData::SetCrystalAmount(int value) { Write(kCrystalAmount, value); }

int UserData::FocusIslandIndex() { return Read(kFocusIslandIndex); }
void UserData::SetFocusIslandIndex(int value) { Write(kFocusIslandIndex, value); }

int UserData::StoryIndex() { return Read(kStoryIndex); }
void UserData::SetStoryIndex(int value) { Write(kStoryIndex, value); }

int UserData::IsUnlockElina() { return Read(kIsUnlockElina); }
void UserData::SetIsUnlockElina(int value) { Write(kIsUnlockElina, value); }

int UserData::IsClearFirstIsland() { return Read(kIsClearFirstIsland); }
void UserData::SetIsClearFirstIsland(int value) { Write(kIsClearFirstIsland, value); }

int UserData::UseNewChara() { return Read(kUseNewChara); }
void UserData::SetUseNewChara(int value) { Write(kUseNewChara, value); }

int UserData::GameLevel() { return Read(kGameLevel); }
void UserData::SetGameLevel(int value) { Write(kGameLevel, value, OnUpdateGameLevel()); }
hl::Event<int>& UserData::OnUpdateGameLevel() {
  static hl::Event<int> event;
  return event;
}

int UserData::Island1UnlockedCount() { return Read(kIsland1UnlockedCount); }
void UserData::SetIsland1UnlockedCount(int value) { Write(kIsland1UnlockedCount, value); }

int UserData::HideDebug() { return Read(kHideDebug); }
void UserData::SetHideDebug(int value) { Write(kHideDebug, value); }

int UserData::TutorialIndex() { return Read(kTutorialIndex); }
void UserData::SetTutorialIndex(int value) { Write(kTutorialIndex, value); }

int UserData::TutorialBarIndex() { return Read(kTutorialBarIndex); }
void UserData::SetTutorialBarIndex(int value) { Write(kTutorialBarIndex, value); }

int UserData::IsBarTutorial() { return Read(kIsBarTutorial); }
void UserData::SetIsBarTutorial(int value) { Write(kIsBarTutorial, value); }
// Unlike the two settings below, this goes to the store on each call and has no cache entry, which
// is why UserData::Save does not list it.
bool UserData::IsMuteBGM() { return PrefsUtility::Load(kIsMuteBGM, false); }

void UserData::SetIsMuteBGM(bool value) {
  PrefsUtility::Save(kIsMuteBGM, value);
  OnChangeMuteBGMSetting().Invoke(value);
}

hl::Event<bool>& UserData::OnChangeMuteBGMSetting() {
  static hl::Event<bool> event;
  return event;
}

bool UserData::IsMute() { return Get(TheCache().isMute, kIsMute); }

void UserData::SetIsMute(bool value) {
  // A player's choice is written at once, as the music's is: a killed game keeps it.
  Set(TheCache().isMute, value);
  PrefsUtility::Save(kIsMute, value);
  // Raised last, so a listener that calls IsMute already gets the new value from the cache.
  OnChangeMuteSetting().Invoke(value);
}

hl::Event<bool>& UserData::OnChangeMuteSetting() {
  static hl::Event<bool> event;
  return event;
}

bool UserData::IsVibrate() { return Get(TheCache().isVibrate, kIsVibrate); }

// Follows the same order as SetIsMute: cache, store, then listeners.
void UserData::SetIsVibrate(bool value) {
  Set(TheCache().isVibrate, value);
  PrefsUtility::Save(kIsVibrate, value);
  OnChangeVibrateSetting().Invoke(value);
}

hl::Event<bool>& UserData::OnChangeVibrateSetting() {
  static hl::Event<bool> event;
  return event;
}

int UserData::PlayCount() { return Get(TheCache().playCount, kPlayCount); }
// Changes memory only: the new count is lost if the process ends before UserData::Save runs.
void UserData::SetPlayCount(int value) { Set(TheCache().playCount, value); }

DateTime UserData::TimeOfPushedHouseAdButton() {
  return Get(TheCache().timeOfPushedHouseAdButton, kTimeOfPushedHouseAdButton);
}

void UserData::SetTimeOfPushedHouseAdButton(const DateTime& value) { Set(TheCache().timeOfPushedHouseAdButton, value); }

// Hands out the cached map itself, not a copy; SetHighScoreDict replaces its contents under any
// reference still held.
const std::map<std::string, int>& UserData::HighScoreDict() { return GetDict(TheCache().highScoreDict, kHighScore); }

void UserData::SetHighScoreDict(std::map<std::string, int> value) { Set(TheCache().highScoreDict, std::move(value)); }

int UserData::HighScore() {
  const std::map<std::string, int>& scores = HighScoreDict();
  const auto it = scores.find(kHighScoreEntry);
  return it == scores.end() ? 0 : it->second;
}

// Works on a copy of the whole map so the other entries survive: {"1": 50, "2": 7} set to 30
// becomes {"1": 30, "2": 7}. As this shows, a lower score replaces a higher one, so the caller
// decides what counts as a record.
void UserData::SetHighScore(int value) {
  std::map<std::string, int> scores = HighScoreDict();
  scores[kHighScoreEntry] = value;
  SetHighScoreDict(std::move(scores));
}

// Goes through the getters, so a setting not touched yet is first loaded and then written back,
// instead of being overwritten by its initial value.
void UserData::Save() {
  PrefsUtility::Save(kPlayCount, PlayCount());
  PrefsUtility::Save(kIsMute, IsMute());
  PrefsUtility::Save(kIsVibrate, IsVibrate());
  PrefsUtility::Save(kTimeOfPushedHouseAdButton, TimeOfPushedHouseAdButton());
  PrefsUtility::SaveDict(kHighScore, HighScoreDict());
  // Has to follow the writes above so that the flush includes them.
  SaveStore::Save();
  hl::Debug::Log("UserData.Save");
}

std::int64_t UserData::InteruptionTime() {
  const std::string text = SaveStore::GetString(kInteruptionTime);
  // Kept apart from unreadable text so that a save without this key logs no warning.
  if (text.empty()) return kNoInteruptionTime;
  if (const std::optional<std::int64_t> value = ParseBinaryDateText(text)) return *value;
  hl::Debug::LogWarning("UserData: \"INTERUPTION_TIME\" holds no binary date (\"" + text + "\"); reading it as unset");
  return kNoInteruptionTime;
}

// Checks the new value before looking at the stored one, so a value that decodes to no date never
// reaches the store.
void UserData::SetInteruptionTime(std::int64_t value) {
  const std::optional<DateTime> time = DateTime::FromBinary(value);
  if (!time) {
    hl::Debug::LogWarning("UserData: ignored an interruption time that holds no date");
    return;
  }
  const std::int64_t stored = InteruptionTime();
  // A stored text that holds no date cannot be compared with, so the new time replaces it.
  const std::optional<DateTime> storedTime =
      stored == kNoInteruptionTime ? std::nullopt : DateTime::FromBinary(stored);
  // Both sides are converted to universal time so that local and UTC times compare correctly. With
  // 10:00 UTC stored, 18:30 local at UTC+9 is 09:30 UTC and is ignored. An equal time passes and
  // is written again.
  if (storedTime && time->ToUniversalTime().Ticks() < storedTime->ToUniversalTime().Ticks()) return;
  SaveStore::SetString(kInteruptionTime, BinaryDateText(value));
  SaveStore::Save();
}

// Reading can also write: when the key is missing or its text is unreadable, the current time is
// stored, so later calls count from that moment.
DateTime UserData::LoadTimeOfKey(std::string_view keyName) {
  const std::string text = SaveStore::GetString(keyName);
  if (!text.empty()) {
    if (const std::optional<DateTime> time = ParseDateText(text)) return *time;
    hl::Debug::LogWarning("UserData: \"" + std::string(keyName) + "\" holds no date text (\"" + text +
                          "\"); starting it again from now");
  }
  // The clock is read once, so the time returned and the time saved come from the same instant.
  const DateTime now = DateTime::Now();
  SaveTimeOfKey(keyName, now);
  return now;
}

// Bypasses the cache, so using it on the ad button's key would leave an already loaded
// TimeOfPushedHouseAdButton unchanged.
void UserData::SaveTimeOfKey(std::string_view keyName, const DateTime& time) { PrefsUtility::Save(keyName, time); }

// An absent key reads as 0, so callers cannot tell it from a stored 0.
int UserData::GetValueKey(std::string_view keyFormat, int parameter) {
  return SaveStore::GetInt(FormatKey(keyFormat, parameter), 0);
}

// Raises no event and does not flush. A new key format also needs a row in kSavedKeys, or
// SavedKindOf will not recognise its keys.
void UserData::SetValueKey(std::string_view keyFormat, int parameter, int value) {
  SaveStore::SetInt(FormatKey(keyFormat, parameter), value);
}

// Returns the kind of the first matching row. "IslandLock_2" gives Int, while "IslandLock_02"
// matches nothing because FormatKey never writes a leading zero.
std::optional<SavedKind> SavedKindOf(std::string_view key) {
  for (const SavedKey& saved : kSavedKeys) {
    if (MatchesKey(saved.key, key)) return saved.kind;
  }
  return std::nullopt;
}

namespace detail {

// Restores the initial values and clears the loaded flags, leaving the store untouched; values not
// yet saved are dropped.
void ResetUserDataCache() { TheCache() = Cache{}; }

}  // namespace detail

}  // namespace game
