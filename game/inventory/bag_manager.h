#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_elements.h"
#include "game/foundation/item_type.h"
#include "game/inventory/bag_link.h"
#include "game/ui/button_assistant.h"

namespace game {

class MainItem;
class TheFirePlace;

// The bag's count of one item kind in the save store; Crystal and anything unknown read the
// ore count.
int StoredAmount(ItemType itemType);
void SetStoredAmount(ItemType itemType, int value);
// The bag's icon of an item kind ("icon_food_1", ...); unknown kinds show the ore's.
const std::string& ItemIcon(ItemType itemType);

// The bag window: eight slots with their counts, a detail panel to eat or throw away one
// item, and a cook panel when the hero opened it at the fireplace. While it is open the world
// is frozen and the time scale is 0.
class BagManager : public hl::Component, public BagLink, public hl::UiMessageHandler {
 public:
  BagManager();

  std::array<std::string, 8> IconList;
  std::array<std::string, 8> NameList;
  std::array<std::string, 8> NameList_EN;

  hl::Handle<hl::GameObject> Detail;
  hl::Handle<hl::GameObject> DetailCook;
  hl::Handle<hl::GameObject> lockButtonEat;
  hl::Handle<hl::GameObject> lockButtonRemove;
  hl::Handle<hl::GameObject> lockButtonCook;
  hl::Handle<hl::UiSprite> itemIcon;
  hl::Handle<hl::UiLabel> itemName1;
  hl::Handle<hl::UiLabel> itemAmountText;
  hl::Handle<hl::UiSprite> itemIconDetailCook;
  hl::Handle<hl::UiLabel> itemName2;
  hl::Handle<hl::UiLabel> itemAmountText2;
  hl::Handle<hl::UiLabel> cookAmountText;
  hl::Handle<hl::GameObject> otherGroup;
  hl::Handle<hl::GameObject> buttonClose;
  // The window's title: the bag's name, or what the fireplace asks for while picking a dish.
  hl::Handle<hl::UiLabel> titleText;
  hl::Handle<TheFirePlace> theFirePlace;
  hl::Handle<hl::GameObject> ElinaModel;
  hl::Handle<hl::UiSprite> playerStatus;
  hl::Handle<hl::UiSprite> edwardStatus;
  hl::Handle<hl::UiSprite> elinaStatus;
  // The companions' objects; their bars in the bag follow their hit points.
  hl::Handle<hl::GameObject> edwardFriend;
  hl::Handle<hl::GameObject> elinaFriend;

  bool IsSelectForCook = false;
  bool IsShowingDetail = false;
  hl::Handle<MainItem> focusItem;

  void FirePlaceShowBag() override;
  void HideButtonClose();
  void ShowDetail(ItemType itemType, MainItem& item);
  void ShowDetailCook(ItemType itemType, MainItem& item);
  void UpdateStatus();
  void OnButtonEatClick();
  void OnButtonRemoveClick();
  void OnButtonCloseDetailClick();
  void OnButtonCookClick();

  // The panel buttons name their handler in the scene.
  std::span<const Message> UiMessages() const override;

  void Fields(hl::FieldVisitor& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationQuit() override { quitting_ = true; }

 private:
  const std::string& NameOf(ItemType itemType) const;
  void ShowCounts(const MainItem& item);

  bool quitting_ = false;
};

// One slot of the bag, told its item kind in the scene.
class MainItem : public ButtonAssistant {
 public:
  MainItem();

  std::array<std::string, 8> IconList;
  hl::Handle<hl::UiSprite> itemIcon;
  hl::Handle<hl::UiLabel> amountText;
  hl::Handle<BagManager> bagManager;
  ItemType itemType = ItemType::Tomato;

  int AmountCount() const { return amountCount_; }

  void OnClick() override;
  // Uses one item: eaten it heals the party; in cook-selection it only leaves the bag.
  void EatMe();
  void RemoveMe();
  void UseRemoveItem();

  void Fields(hl::FieldVisitor& fields) override;
  void OnEnable() override;

 private:
  void Refresh();
  int amountCount_ = 0;
};

// The heads-up display's bag button. It stays shut while a story or another window holds the
// world, whose closing would otherwise let the world move under it.
class BagOpenButton : public ButtonAssistant {
 public:
  hl::Handle<hl::GameObject> BagUI;

  void OnClick() override;
  void Fields(hl::FieldVisitor& fields) override;
};

}  // namespace game
