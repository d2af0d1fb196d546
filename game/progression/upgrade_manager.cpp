/*
 * Sells stat levels for coins. A tap on the display's button shows the upgrade UI; the window
 * freezes the world while enabled, a portrait tap opens the detail for its character, and the stat
 * buttons there show and sell that character's levels. Levels and coins live in UserData, and each
 * stat button works out its price and lock state from them again in CheckStatus, on enabling, on a
 * coin change and around a purchase. The free functions at the top map a stat and a character to
 * the stored level, value and price.
 */
#include "game/foundation/audio_name.h"
#include "game/progression/upgrade_manager.h"

#include <cstdio>

#include "engine/core/time.h"
#include "engine/store/save_store.h"
#include "game/audio/se_manager.h"
#include "game/flow/game_manager.h"
#include "game/foundation/define.h"
#include "game/foundation/user_data.h"

namespace game {
namespace {

// The portrait and name tables share one index: 0 is Kyle, 1 Edward, 2 Elina. A change of order
// has to be made in all of them.
constexpr std::array<const char*, 8> kPortraits = {"story_player_1_1", "story_chara_1_1", "story_chara_2_1",
                                                   "story_chara_3_1",  "story_chara_4_1", "story_chara_5_1",
                                                   "story_chara_6_1",  "story_chara_7_1"};
// The first two entries equal the normal portraits, since CharaItem treats indices 0 and 1 as
// unlocked from the start.
constexpr std::array<const char*, 8> kLockedPortraits = {
    "story_player_1_1",   "story_chara_1_1",    "story_chara_2_lock", "story_chara_3_lock",
    "story_chara_4_lock", "story_chara_5_lock", "story_chara_6_lock", "story_chara_7_lock"};
constexpr std::array<const char*, 8> kNames = {"カイル", "エドワード", "エリナ", "ジョーイ",
                                               "トム",   "リカルド",   "レオ",   "セリーナ"};
constexpr std::array<const char*, 8> kNamesEn = {"Kyle", "Edward", "Elina", "ジョーイ", "トム", "リカルド", "レオ", "セリーナ"};

std::array<std::string, 8> Column(const std::array<const char*, 8>& texts) {
  std::array<std::string, 8> column;
  for (std::size_t i = 0; i < texts.size(); ++i) column[i] = texts[i];
  return column;
}

// A portrait index outside the eight reads as the hero's.
std::size_t Row(int index) { return index >= 0 && index < 8 ? static_cast<std::size_t>(index) : 0; }

enum class Owner { Kyle, Edward, Elina };

// Any character other than Edward and Elina falls back to Kyle, so the functions below read and
// write his levels for it.
Owner OwnerOf(CharaName chara) {
  if (chara == CharaName::Edward) return Owner::Edward;
  if (chara == CharaName::Elina) return Owner::Elina;
  return Owner::Kyle;
}

void SetShown(const hl::Handle<hl::GameObject>& object, bool shown) {
  if (hl::GameObject* o = object.get()) o->SetActive(shown);
}

void PlayButtonSound() {
  if (SEManager* se = SEManager::Instance()) se->PlaySE(std::string(Define::SE_BUTTON), 0.f, 1.f, 1.f);
}

std::string Decimal(long long value) {
  // Room for the longest 64-bit value: 19 digits, a sign and the closing zero.
  char text[24];
  std::snprintf(text, sizeof text, "%lld", value);
  return text;
}

constexpr hl::Color kPriceInReach{1.f, 1.f, 1.f, 1.f};
constexpr hl::Color kPriceOutOfReach{0.82f, 0.82f, 0.82f, 1.f};

// A stat's value in whole numbers where it is whole, else with its one decimal (attack 9.5).
std::string StatText(double value) {
  char text[32];
  // The cast drops the fraction, so 10.0 equals its whole part and prints as 10, while 9.5 becomes
  // 9, differs and keeps its decimal.
  const double whole = static_cast<double>(static_cast<long long>(value));
  if (value == whole)
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  else
    std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

// Values grow in a straight line: level 1 gives 100 hit points, 9.5 attack and 2.5 defence, level
// 2 gives 110, 10 and 3. Defence leaves the switch for the last return, so a value comes back on
// every path.
double StatValue(UpgradeStat stat, long long level) {
  const auto l = static_cast<double>(level);
  switch (stat) {
    case UpgradeStat::HP:
      return 90.0 + 10.0 * l;
    case UpgradeStat::AttackPower:
      return 9.0 + 0.5 * l;
    case UpgradeStat::DefencePower:
      break;
  }
  return 2.0 + 0.5 * l;
}

// Edward's levels are stored under the Friend names and Kyle's without a suffix. The last choice
// in each chain is defence.
int StatLevel(UpgradeStat stat, CharaName chara) {
  switch (OwnerOf(chara)) {
    case Owner::Edward:
      return stat == UpgradeStat::HP            ? UserData::HPLevel_Friend()
             : stat == UpgradeStat::AttackPower ? UserData::AttackPowerLevel_Friend()
                                                : UserData::DefencePowerLevel_Friend();
    case Owner::Elina:
      return stat == UpgradeStat::HP            ? UserData::HPLevel_Elina()
             : stat == UpgradeStat::AttackPower ? UserData::AttackPowerLevel_Elina()
                                                : UserData::DefencePowerLevel_Elina();
    case Owner::Kyle:
      break;
  }
  return stat == UpgradeStat::HP            ? UserData::HPLevel()
         : stat == UpgradeStat::AttackPower ? UserData::AttackPowerLevel()
                                            : UserData::DefencePowerLevel();
}

// Has to pick the same stored level as StatLevel for each pair; otherwise a purchase would raise
// one level while price and display went on reading another.
void SetStatLevel(UpgradeStat stat, CharaName chara, int level) {
  switch (OwnerOf(chara)) {
    case Owner::Edward:
      if (stat == UpgradeStat::HP) UserData::SetHPLevel_Friend(level);
      else if (stat == UpgradeStat::AttackPower) UserData::SetAttackPowerLevel_Friend(level);
      else UserData::SetDefencePowerLevel_Friend(level);
      return;
    case Owner::Elina:
      if (stat == UpgradeStat::HP) UserData::SetHPLevel_Elina(level);
      else if (stat == UpgradeStat::AttackPower) UserData::SetAttackPowerLevel_Elina(level);
      else UserData::SetDefencePowerLevel_Elina(level);
      return;
    case Owner::Kyle:
      break;
  }
  if (stat == UpgradeStat::HP) UserData::SetHPLevel(level);
  else if (stat == UpgradeStat::AttackPower) UserData::SetAttackPowerLevel(level);
  else UserData::SetDefencePowerLevel(level);
}

int PriceMultiplier(UpgradeStat stat, CharaName chara) {
  // Rows: hit points, attack, defence; columns: Kyle, Edward, Elina.
  static constexpr int kMultipliers[3][3] = {{30, 40, 50}, {50, 60, 70}, {40, 50, 60}};
  // The casts rely on the enum order matching the table: Edward's attack is row 1, column 1, so
  // 60.
  return kMultipliers[static_cast<int>(stat)][static_cast<int>(OwnerOf(chara))];
}

// The price is the current level times the multiplier: Elina's hit points at level 3 cost 3 * 50 =
// 150. The product is taken in 64 bits, so a very high level cannot overflow it.
long long UpgradePrice(UpgradeStat stat, CharaName chara) {
  // Levels start at 1; one below that comes only from a damaged store and must not sell for
  // less than nothing, which would pay the buyer.
  const long long price = static_cast<long long>(StatLevel(stat, chara)) * PriceMultiplier(stat, chara);
  return price < 0 ? 0 : price;
}

// --- The window ---

UpgradeManager::UpgradeManager() : IconList(Column(kPortraits)), NameList(Column(kNames)), NameList_EN(Column(kNamesEn)) {}

void UpgradeManager::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("Detail", Detail);
  f.Field("upgradeHP", upgradeHP);
  f.Field("upgradeAttackPower", upgradeAttackPower);
  f.Field("upgradeDefencePower", upgradeDefencePower);
  f.Field("charaIcon", charaIcon);
  f.Field("charaNameText", charaNameText);
  f.Field("IsShowingDetail", IsShowingDetail);
}

// The story flag holds what checks it, such as the island locks, and the zero time scale stops
// scaled time. OnDisable undoes both, so the two must stay paired.
void UpgradeManager::OnEnable() {
  if (GameManager* gm = GameManager::Instance()) gm->IsShowStory = true;
  hl::Time::SetTimeScale(0.f);
  if (SEManager* se = SEManager::Instance()) se->StopSE(AudioName::SE_UNLOCKING);
}

void UpgradeManager::OnDisable() {
  // Shutting down tears the scene apart: the game manager may be gone already.
  if (!quitting_ && !scene().quitRequested()) {
    if (GameManager* gm = GameManager::Instance()) gm->IsShowStory = false;
  }
  // Outside the check above because it needs no scene object; the time scale goes back to 1 during
  // shutdown too.
  hl::Time::SetTimeScale(1.f);
}

std::span<const hl::UiMessageHandler::Message> UpgradeManager::UiMessages() const {
  // Static storage, so the returned span stays valid after the call.
  static constexpr Message messages[] = {
      {"OnButtonCloseDetailClick", hl::RunUiMessage<UpgradeManager, &UpgradeManager::OnButtonCloseDetailClick>},
  };
  return messages;
}

// Each stat button gets its character before Detail is shown, because a button enabled by that
// reads charaName at once in CheckStatus. A missing button is skipped.
void UpgradeManager::ShowDetail(CharaName charaName) {
  // Blocks further portrait taps in CharaItem::OnClick until the detail is closed.
  IsShowingDetail = true;
  for (const hl::Handle<hl::GameObject>* button : {&upgradeHP, &upgradeAttackPower, &upgradeDefencePower}) {
    hl::GameObject* object = button->get();
    if (auto* stat = object ? object->GetComponent<UpgradeStatButton>() : nullptr) stat->charaName = charaName;
  }
  const std::size_t row = Row(static_cast<int>(charaName));
  if (hl::UiSprite* portrait = charaIcon.get()) portrait->SetSpriteName(IconList[row]);
  if (hl::UiLabel* name = charaNameText.get()) name->SetText(Define::IsJapanese() ? NameList[row] : NameList_EN[row]);
  SetShown(Detail, true);
}

void UpgradeManager::OnButtonCloseDetailClick() {
  PlayButtonSound();
  IsShowingDetail = false;
  SetShown(Detail, false);
}

// --- A portrait ---

CharaItem::CharaItem() : IconList(Column(kPortraits)), IconLockedList(Column(kLockedPortraits)) {}

void CharaItem::Fields(hl::FieldVisitor& f) {
  ButtonAssistant::Fields(f);
  f.Field("upgradeManager", upgradeManager);
  f.Field("icon", icon);
  f.Field("iconLock", iconLock);
  f.Field("CharaIndex", CharaIndex);
  f.Field("isUnlocked", isUnlocked);
}

void CharaItem::OnEnable() {
  // Indices 0 and 1 are open, 2 follows Elina's stored flag, and any other, negative ones
  // included, is locked. It is read at each enabling, so Elina's portrait changes the next time it
  // is shown.
  isUnlocked = CharaIndex == 2 ? UserData::IsUnlockElina() == 1 : CharaIndex >= 0 && CharaIndex < 2;
  const std::size_t row = Row(CharaIndex);
  if (hl::UiSprite* portrait = icon.get()) portrait->SetSpriteName(isUnlocked ? IconList[row] : IconLockedList[row]);
  SetShown(iconLock, !isUnlocked);
}

void CharaItem::OnClick() {
  UpgradeManager* window = upgradeManager.get();
  // Checked before the base handler, so a locked portrait or one tapped with the detail open does
  // nothing at all.
  if (!window || window->IsShowingDetail || !isUnlocked) return;
  ButtonAssistant::OnClick();
  window->ShowDetail(static_cast<CharaName>(CharaIndex));
}

// --- A stat button ---

void UpgradeStatButton::Fields(hl::FieldVisitor& f) {
  ButtonAssistant::Fields(f);
  f.Field("levelText", levelText);
  f.Field("valueText", valueText);
  f.Field("priceText", priceText);
  f.Field("lockSprite", lockSprite);
  f.Field("boxCollider", boxCollider);
  f.Field("charaName", charaName);
}

void UpgradeStatButton::Start() {
  // A second Start keeps the existing subscription instead of replacing it.
  if (coins_.active()) return;
  // A raise already under way when the button goes still calls it: the handler checks it lives.
  coins_ = UserData::OnUpdateCoin().Subscribe([self = hl::Handle<UpgradeStatButton>(this)](int value) {
    if (UpgradeStatButton* button = self.get()) button->UpdateCoin(value);
  });
}

void UpgradeStatButton::OnEnable() { CheckStatus(); }

void UpgradeStatButton::OnDestroy() { coins_.Reset(); }

// The passed amount is ignored: CheckStatus reads the coins itself, so each refresh follows the
// same path.
void UpgradeStatButton::UpdateCoin(int) { CheckStatus(); }

// Redraws the button from the stored level and coins. Kyle's attack at level 1 shows a price of
// 50, LV.1 and 9.5 → 10, and is locked below 50 coins; exactly 50 is enough.
void UpgradeStatButton::CheckStatus() {
  const int level = StatLevel(stat_, charaName);
  const long long price = UpgradePrice(stat_, charaName);
  if (hl::UiLabel* label = priceText.get()) label->SetText(Decimal(price));
  if (hl::UiLabel* label = levelText.get()) label->SetText("LV." + Decimal(level));
  if (hl::UiLabel* label = valueText.get())
    label->SetText(StatText(StatValue(stat_, level)) + " → " + StatText(StatValue(stat_, static_cast<long long>(level) + 1)));
  const bool locked = UserData::Coins() < price;
  SetShown(lockSprite, locked);
  // A price out of reach is greyed, not hidden: its dark outline keeps it readable on the
  // dimmed button.
  if (hl::UiLabel* label = priceText.get()) label->SetColor(locked ? kPriceOutOfReach : kPriceInReach);
  hl::UiButton* taps = boxCollider.get();
  // Without a collider assigned, the button held by the base class is switched instead.
  if (!taps) taps = _button;
  if (taps) taps->SetInteractable(!locked);
}

void UpgradeStatButton::OnClick() {
  const hl::GameObject* lock = lockSprite.get();
  // The lock sprite set by CheckStatus doubles as the locked state, so a tap on a greyed button
  // makes no sound.
  if (lock && lock->activeSelf()) return;
  const int level = StatLevel(stat_, charaName);
  const long long price = UpgradePrice(stat_, charaName);
  // Taps reach here only through an unlocked button; a wallet that shrank since is still
  // never driven below zero.
  if (UserData::Coins() < price) {
    CheckStatus();
    return;
  }
  ButtonAssistant::OnClick();
  // The price and the level it bought reach the store together: a game killed between two
  // separate writes would keep the coins taken and lose the level.
  {
    hl::SaveStore::WriteGroup group;
    // The cast cannot lose anything: the price is at least 0 and at most the coins held, so the
    // result lies between 0 and the old balance.
    UserData::SetCoins(static_cast<int>(UserData::Coins() - price));
    SetStatLevel(stat_, charaName, level + 1);
  }
  // Needed after both writes: a refresh triggered by the coin change alone would still have read
  // the old level and price.
  CheckStatus();
}

// --- The heads-up display's button ---

void UpgradeButton::Fields(hl::FieldVisitor& f) {
  ButtonAssistant::Fields(f);
  f.Field("UpgradeUI", UpgradeUI);
}

void UpgradeButton::OnClick() {
  const GameManager* gm = GameManager::Instance();
  // Returns before the base handler and the window; with no game manager the tap goes through.
  if (gm && gm->HoldsTaps()) return;
  ButtonAssistant::OnClick();
  SetShown(UpgradeUI, true);
}

}  // namespace game
