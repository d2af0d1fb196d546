#pragma once

#include <deque>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/foundation/item_type.h"

namespace game {

// The fireplace: one raw item from the bag cooks for 5 s under a progress bar, then a dish
// lands beside the fire. Items given to a busy fire wait their turn and cook one after
// another: the bag has taken them, so none may be dropped.
class TheFirePlace : public hl::Component {
 public:
  static constexpr float kCookSeconds = 5.f;
  static constexpr float kDishSide = 2.5f;

  // Scene references: the world bar ("_Cutoff" is the 0-1 progress), the dish template
  // (tagged "TheFood"), the food shown on the fire and the fire effect.
  hl::Handle<hl::GameObject> fillSprite;
  hl::Handle<hl::GameObject> foodBase;
  hl::Handle<hl::GameObject> fruitGroup;
  hl::Handle<hl::GameObject> particle;
  // What the cold fire says to a player walking by (come here to cook); hidden while it burns.
  hl::Handle<hl::GameObject> prompt;

  // Progress in units of CookAmount: each cook adds one unit and the rate scales with it, so
  // every cooking takes the same time however many came before.
  float CookProgress = 0.f;
  float CookAmount = 0.f;
  bool isCooking = false;
  // What is on the fire now, and what waits after it, in the order given.
  ItemType cookingItem = ItemType::Tomato;
  std::deque<ItemType> waitingItems;

  void Cook(ItemType cookItem);

  void Fields(hl::FieldVisitor& fields) override;
  void Update() override;

 private:
  void SetFill(float value) const;
  void BeginCooking(ItemType cookItem);
  void Finish();
};

}  // namespace game
