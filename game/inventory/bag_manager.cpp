/*
 * Runs the bag window over item counts that live in the user data, not in the window. Opening it
 * resets the panels and freezes the world, and closing it lets the world run again. A tapped slot
 * hands itself to the window, which keeps it as the focused item and opens the eat or the cook
 * panel; the panel buttons then act through that slot, which changes the store and rereads its
 * count. For cooking, the window is opened first and FirePlaceShowBag called after, because
 * opening clears the cooking mode.
 */
#include "game/foundation/audio_name.h"
#include "game/inventory/bag_manager.h"

#include <cstdio>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/audio/se_manager.h"
#include "game/flow/game_manager.h"
#include "game/foundation/define.h"
#include "game/foundation/party.h"
#include "game/foundation/user_data.h"
#include "game/inventory/the_fire_place.h"

namespace game {
namespace {

// Row order is shared with the name tables and indexed through Row; the icon numbers do not run in
// that order, so the apple in row 2 takes icon_food_5.
constexpr std::array<const char*, 8> kIcons = {"icon_food_1", "icon_food_2", "icon_food_5",     "icon_food_3",
                                               "icon_food_4", "icon_food_6", "icon_material_1", "icon_material_2"};
constexpr std::array<const char*, 8> kNames = {"トマト", "コーン", "りんご", "鶏肉", "豚肉", "魚", "木材", "鉱石"};
// The window's titles: the bag itself, and the fireplace's picker of what to cook.
constexpr const char* kBagTitle[] = {"バッグ", "Bag"};
constexpr const char* kCookTitle[] = {"何を料理する？", "What to cook?"};

const char* InLanguage(const char* const (&texts)[2]) { return texts[Define::IsJapanese() ? 0 : 1]; }

constexpr std::array<const char*, 8> kNamesEn = {"Tomato", "Corn", "Apple", "Chicken", "Pork", "Fish", "Wood", "Ore"};

std::array<std::string, 8> Column(const std::array<const char*, 8>& texts) {
  std::array<std::string, 8> column;
  for (std::size_t i = 0; i < texts.size(); ++i) column[i] = texts[i];
  return column;
}

// Unknown kinds take the ore's row, as its count does.
std::size_t Row(ItemType itemType) {
  // A negative value turns into a huge index in the unsigned cast, so the one test against 8
  // catches both ends: -1 and 8 both give row 7.
  const auto index = static_cast<std::size_t>(itemType);
  return index < 8 ? index : 7;
}

std::string Decimal(int value) {
  // Sixteen characters hold the longest 32-bit value, -2147483648, with its 11 characters and the
  // closing zero.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return text;
}

void SetShown(const hl::Handle<hl::GameObject>& object, bool shown) {
  if (hl::GameObject* o = object.get()) o->SetActive(shown);
}

void SetText(const hl::Handle<hl::UiLabel>& label, const std::string& text) {
  if (hl::UiLabel* l = label.get()) l->SetText(text);
}

void SetSprite(const hl::Handle<hl::UiSprite>& sprite, const std::string& name) {
  if (hl::UiSprite* s = sprite.get()) s->SetSpriteName(name);
}

void PlayButtonSound() {
  if (SEManager* se = SEManager::Instance()) se->PlaySE(std::string(Define::SE_BUTTON), 0.f, 1.f, 1.f);
}

void SetFill(const hl::Handle<hl::UiSprite>& sprite, float fill) {
  if (hl::UiSprite* s = sprite.get()) s->SetFillAmount(fill);
}

// A companion's bar: his hit points, or empty while his object carries no party member.
float FillOf(hl::GameObject* companion) {
  const PartyMember* member = companion ? companion->GetComponent<PartyMember>() : nullptr;
  return member ? member->GetFillSpriteValue() : 0.f;
}

}  // namespace

int StoredAmount(ItemType itemType) {
  switch (itemType) {
    case ItemType::Tomato: return UserData::TomatoAmount();
    case ItemType::Corn: return UserData::CornAmount();
    case ItemType::Apple: return UserData::AppleAmount();
    case ItemType::Chicken: return UserData::ChickenAmount();
    case ItemType::Pork: return UserData::PorkAmount();
    case ItemType::Fish: return UserData::FishAmount();
    case ItemType::Wood: return UserData::WoodAmount();
    default: return UserData::CrystalAmount();
  }
}

// Writes the value as given, with no lower limit, so callers check the count before they subtract.
// The cases must pair with those of StoredAmount, or a slot would read one kind and write another.
void SetStoredAmount(ItemType itemType, int value) {
  switch (itemType) {
    case ItemType::Tomato: UserData::SetTomatoAmount(value); break;
    case ItemType::Corn: UserData::SetCornAmount(value); break;
    case ItemType::Apple: UserData::SetAppleAmount(value); break;
    case ItemType::Chicken: UserData::SetChickenAmount(value); break;
    case ItemType::Pork: UserData::SetPorkAmount(value); break;
    case ItemType::Fish: UserData::SetFishAmount(value); break;
    case ItemType::Wood: UserData::SetWoodAmount(value); break;
    default: UserData::SetCrystalAmount(value); break;
  }
}

const std::string& ItemIcon(ItemType itemType) {
  // Built once and kept for the whole run, so the returned reference stays valid after the call.
  static const std::array<std::string, 8> icons = Column(kIcons);
  return icons[Row(itemType)];
}

// --- The window ---

BagManager::BagManager() : IconList(Column(kIcons)), NameList(Column(kNames)), NameList_EN(Column(kNamesEn)) {}

void BagManager::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("Detail", Detail);
  f.Field("DetailCook", DetailCook);
  f.Field("lockButtonEat", lockButtonEat);
  f.Field("lockButtonRemove", lockButtonRemove);
  f.Field("lockButtonCook", lockButtonCook);
  f.Field("itemIcon", itemIcon);
  f.Field("itemName1", itemName1);
  f.Field("itemAmountText", itemAmountText);
  f.Field("itemIconDetailCook", itemIconDetailCook);
  f.Field("itemName2", itemName2);
  f.Field("itemAmountText2", itemAmountText2);
  f.Field("cookAmountText", cookAmountText);
  f.Field("otherGroup", otherGroup);
  f.Field("buttonClose", buttonClose);
  f.Field("titleText", titleText);
  f.Field("theFirePlace", theFirePlace);
  f.Field("ElinaModel", ElinaModel);
  f.Field("playerStatus", playerStatus);
  f.Field("edwardStatus", edwardStatus);
  f.Field("elinaStatus", elinaStatus);
  f.Field("edwardFriend", edwardFriend);
  f.Field("elinaFriend", elinaFriend);
  f.Field("IsSelectForCook", IsSelectForCook);
  f.Field("IsShowingDetail", IsShowingDetail);
  f.Field("focusItem", focusItem);
}

// Clears whatever the last visit left open, so each opening starts in plain bag mode with no panel
// up, which MainItem::OnClick needs before it accepts a tap.
void BagManager::OnEnable() {
  IsSelectForCook = false;
  SetShown(Detail, false);
  SetShown(DetailCook, false);
  IsShowingDetail = false;
  SetShown(buttonClose, true);
  SetShown(otherGroup, true);
  SetText(titleText, InLanguage(kBagTitle));
  if (GameManager* gm = GameManager::Instance()) gm->IsShowStory = true;
  if (SEManager* se = SEManager::Instance()) se->StopSE(AudioName::SE_UNLOCKING);
  hl::Time::SetTimeScale(0.f);
  if (UserData::IsUnlockElina() == 1) {
    SetShown(ElinaModel, true);
    if (hl::UiSprite* status = elinaStatus.get()) status->gameObject().SetActive(true);
  }
}

void BagManager::OnDisable() {
  // Shutting down tears the scene apart: the game manager may be gone already.
  if (!quitting_ && !scene().quitRequested()) {
    if (GameManager* gm = GameManager::Instance()) gm->IsShowStory = false;
  }
  // Sets normal speed outright rather than the scale found on opening, and does so even while
  // quitting.
  hl::Time::SetTimeScale(1.f);
}

std::span<const hl::UiMessageHandler::Message> BagManager::UiMessages() const {
  // Static, because the returned span only points at the table and must outlive the call. The
  // names have to match those the scene's buttons send.
  static constexpr Message messages[] = {
      {"OnButtonEatClick", hl::RunUiMessage<BagManager, &BagManager::OnButtonEatClick>},
      {"OnButtonRemoveClick", hl::RunUiMessage<BagManager, &BagManager::OnButtonRemoveClick>},
      {"OnButtonCloseDetailClick", hl::RunUiMessage<BagManager, &BagManager::OnButtonCloseDetailClick>},
      {"OnButtonCookClick", hl::RunUiMessage<BagManager, &BagManager::OnButtonCookClick>},
      {"HideButtonClose", hl::RunUiMessage<BagManager, &BagManager::HideButtonClose>},
  };
  return messages;
}

// Call it once the window is active: OnEnable would otherwise reset the title, the hidden group
// and IsSelectForCook.
void BagManager::FirePlaceShowBag() {
  SetShown(otherGroup, false);
  SetText(titleText, InLanguage(kCookTitle));
  IsSelectForCook = true;
}

void BagManager::HideButtonClose() { SetShown(buttonClose, false); }

const std::string& BagManager::NameOf(ItemType itemType) const {
  return Define::IsJapanese() ? NameList[Row(itemType)] : NameList_EN[Row(itemType)];
}

// Reads the slot's cached count, so the slot must refresh first; at 0 both locks come up, at 1
// they go.
void BagManager::ShowCounts(const MainItem& item) {
  SetText(itemAmountText, Decimal(item.AmountCount()));
  SetShown(lockButtonEat, item.AmountCount() == 0);
  SetShown(lockButtonRemove, item.AmountCount() == 0);
}

void BagManager::ShowDetail(ItemType itemType, MainItem& item) {
  focusItem = &item;
  IsShowingDetail = true;
  SetSprite(itemIcon, IconList[Row(itemType)]);
  SetText(itemName1, NameOf(itemType));
  ShowCounts(item);
  UpdateStatus();
  SetShown(Detail, true);
}

void BagManager::ShowDetailCook(ItemType itemType, MainItem& item) {
  focusItem = &item;
  IsShowingDetail = true;
  SetSprite(itemIconDetailCook, IconList[Row(itemType)]);
  SetText(itemName2, NameOf(itemType));
  // Both amounts are fixed at 1, since one press of the cook button takes a single item whatever
  // the slot holds.
  SetText(itemAmountText2, "1");
  SetText(cookAmountText, "1");
  SetShown(lockButtonCook, item.AmountCount() == 0);
  SetShown(DetailCook, true);
}

void BagManager::UpdateStatus() {
  const PartyMember* hero = PartyMember::In(Party::Member::Hero);
  SetFill(playerStatus, hero ? hero->GetFillSpriteValue() : 0.f);
  SetFill(edwardStatus, FillOf(edwardFriend.get()));
  SetFill(elinaStatus, FillOf(elinaFriend.get()));
}

void BagManager::OnButtonEatClick() {
  PlayButtonSound();
  MainItem* item = focusItem.get();
  if (!item) return;
  // The item goes first, since the count, the locks and the bars below are read back from the
  // state it leaves.
  item->EatMe();
  ShowCounts(*item);
  UpdateStatus();
}

void BagManager::OnButtonRemoveClick() {
  PlayButtonSound();
  MainItem* item = focusItem.get();
  if (!item) return;
  item->RemoveMe();
  ShowCounts(*item);
}

void BagManager::OnButtonCloseDetailClick() {
  PlayButtonSound();
  IsShowingDetail = false;
  SetShown(Detail, false);
  SetShown(DetailCook, false);
}

void BagManager::OnButtonCookClick() {
  MainItem* item = focusItem.get();
  if (!item || item->AmountCount() <= 0) return;
  PlayButtonSound();
  // IsSelectForCook is still true here, so EatMe takes the item out of the bag without feeding the
  // party.
  item->EatMe();
  SetText(itemAmountText, Decimal(item->AmountCount()));
  if (TheFirePlace* fire = theFirePlace.get()) fire->Cook(item->itemType);
  IsShowingDetail = false;
  // Last step, because switching the window off runs OnDisable, which sets the time scale back to
  // 1 and clears the story flag.
  gameObject().SetActive(false);
}

// --- A slot ---

MainItem::MainItem() : IconList(Column(kIcons)) {}

void MainItem::Fields(hl::FieldVisitor& f) {
  ButtonAssistant::Fields(f);
  f.Field("itemIcon", itemIcon);
  f.Field("amountText", amountText);
  f.Field("bagManager", bagManager);
  f.Field("itemType", itemType);
}

void MainItem::OnEnable() { Refresh(); }

void MainItem::Refresh() {
  // Caches the stored count; the slot's own guards and the window's locks read this copy, so a
  // change to the store must be followed by a refresh.
  amountCount_ = StoredAmount(itemType);
  SetSprite(itemIcon, IconList[Row(itemType)]);
  SetText(amountText, Decimal(amountCount_));
}

void MainItem::OnClick() {
  BagManager* bag = bagManager.get();
  // One slot at a time: while a panel is open, taps on other slots are dropped, so focusItem does
  // not change under its buttons.
  if (!bag || bag->IsShowingDetail) return;
  ButtonAssistant::OnClick();
  if (bag->IsSelectForCook) {
    bag->ShowDetailCook(itemType, *this);
  } else {
    bag->ShowDetail(itemType, *this);
  }
}

void MainItem::EatMe() {
  if (amountCount_ <= 0) return;
  UseRemoveItem();
  const BagManager* bag = bagManager.get();
  // The count has dropped by now; in cooking mode the fire receives the item, so no food use is
  // announced.
  if (bag && bag->IsSelectForCook) return;
  if (GameManager* gm = GameManager::Instance()) gm->InvokeUseFood(itemType);
}

void MainItem::RemoveMe() {
  if (amountCount_ > 0) UseRemoveItem();
}

void MainItem::UseRemoveItem() {
  // Starts from the stored count, not the cached one, and has no check of its own, so EatMe and
  // RemoveMe test for a count above 0 first. With 3 stored it writes 2, and the refresh shows 2.
  SetStoredAmount(itemType, StoredAmount(itemType) - 1);
  Refresh();
}

// --- The heads-up display's button ---

void BagOpenButton::Fields(hl::FieldVisitor& f) {
  ButtonAssistant::Fields(f);
  f.Field("BagUI", BagUI);
}

void BagOpenButton::OnClick() {
  const GameManager* gm = GameManager::Instance();
  // Tested before the base click, so a held tap does nothing at all.
  if (gm && gm->HoldsTaps()) return;
  ButtonAssistant::OnClick();
  SetShown(BagUI, true);
}

}  // namespace game
