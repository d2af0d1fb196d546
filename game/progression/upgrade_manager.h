#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_elements.h"
#include "game/foundation/chara_name.h"
#include "game/ui/button_assistant.h"

namespace game {

enum class UpgradeStat { HP, AttackPower, DefencePower };

// The saved level of a stat and the coins per level the next one costs. Characters other
// than Edward and Elina are the hero.
int StatLevel(UpgradeStat stat, CharaName chara);
void SetStatLevel(UpgradeStat stat, CharaName chara, int level);
int PriceMultiplier(UpgradeStat stat, CharaName chara);
// The next level costs the current level times the multiplier; high levels cost more than
// any wallet holds, so the product is kept in 64 bits.
long long UpgradePrice(UpgradeStat stat, CharaName chara);
// What a level of the stat gives every character (maximum hit points, attack or defence
// power), as the characters apply it; the window shows it for now and the next level.
double StatValue(UpgradeStat stat, long long level);

// The upgrade window: eight portraits, of which the hero, Edward and (once she has joined)
// Elina open a detail panel with their three stat buttons. The world is frozen while it is
// open.
class UpgradeManager : public hl::Component, public hl::UiMessageHandler {
 public:
  UpgradeManager();

  std::array<std::string, 8> IconList;
  std::array<std::string, 8> NameList;
  std::array<std::string, 8> NameList_EN;

  hl::Handle<hl::GameObject> Detail;
  hl::Handle<hl::GameObject> upgradeHP;
  hl::Handle<hl::GameObject> upgradeAttackPower;
  hl::Handle<hl::GameObject> upgradeDefencePower;
  hl::Handle<hl::UiSprite> charaIcon;
  hl::Handle<hl::UiLabel> charaNameText;

  bool IsShowingDetail = false;

  void ShowDetail(CharaName charaName);
  void OnButtonCloseDetailClick();
  std::span<const Message> UiMessages() const override;

  void Fields(hl::FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationQuit() override { quitting_ = true; }

 private:
  bool quitting_ = false;
};

// One portrait of the window.
class CharaItem : public ButtonAssistant {
 public:
  CharaItem();

  std::array<std::string, 8> IconList;
  std::array<std::string, 8> IconLockedList;
  hl::Handle<UpgradeManager> upgradeManager;
  hl::Handle<hl::UiSprite> icon;
  hl::Handle<hl::GameObject> iconLock;
  int CharaIndex = 0;
  bool isUnlocked = false;

  void OnClick() override;
  void Fields(hl::FieldVisitor& fields) override;
  void OnEnable() override;
};

// A button that sells one level of one stat of the chosen character. It follows the wallet
// from its first start until it is destroyed, and locks itself while the price is out of reach.
class UpgradeStatButton : public ButtonAssistant {
 public:
  explicit UpgradeStatButton(UpgradeStat stat) : stat_(stat) {}

  hl::Handle<hl::UiLabel> levelText;
  // What the level gives now and what the next one gives, such as "100 → 110".
  hl::Handle<hl::UiLabel> valueText;
  hl::Handle<hl::UiLabel> priceText;
  hl::Handle<hl::GameObject> lockSprite;
  // What takes the taps: while it is off the button cannot be pressed.
  hl::Handle<hl::UiButton> boxCollider;
  CharaName charaName = CharaName::PlayerPlayer;

  UpgradeStat stat() const { return stat_; }
  void CheckStatus();
  void UpdateCoin(int value);
  void OnClick() override;

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  UpgradeStat stat_;
  // The wallet's event outlives scenes; this lets go of it with the button.
  hl::Subscription<int> coins_;
};

class UpgradeHP : public UpgradeStatButton {
 public:
  UpgradeHP() : UpgradeStatButton(UpgradeStat::HP) {}
};

class UpgradeAttackPower : public UpgradeStatButton {
 public:
  UpgradeAttackPower() : UpgradeStatButton(UpgradeStat::AttackPower) {}
};

class UpgradeDefencePower : public UpgradeStatButton {
 public:
  UpgradeDefencePower() : UpgradeStatButton(UpgradeStat::DefencePower) {}
};

// The heads-up display's button that opens the window; a frozen world keeps it shut.
class UpgradeButton : public ButtonAssistant {
 public:
  hl::Handle<hl::GameObject> UpgradeUI;

  void OnClick() override;
  void Fields(hl::FieldVisitor& fields) override;
};

}  // namespace game
