/*
 * Runs the apple tree's hit cycle. ThuHoach numbers a hit and starts CountedHit, which calls back
 * into PlayHit and, after the last hit, Regrow, and which clears isWaiting and CountAttack again.
 * Start has to run before the first hit, as it records the scale and loads the product.
 */
#include "game/resources/the_apple_tree.h"

#include "engine/content/resources.h"
#include "game/resources/node_support.h"

namespace game {

void TheAppleTree::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("FruitList", FruitList);
  fields.Field("shakeTween", shakeTween);
  fields.Field("shakeRotate", shakeRotate);
  fields.Field("isWaiting", isWaiting);
  fields.Field("CountAttack", CountAttack);
  fields.Field("initScale", initScale);
}

void TheAppleTree::Start() {
  initScale = node_support::InitialScale(FruitList, gameObject());
  fruitPreload = hl::Resources::Load("Prefabs/ThanhPham/AppleThanhPham");
}

void TheAppleTree::ThuHoach(bool isPlayer) {
  if (isWaiting) return;
  isWaiting = true;
  ++CountAttack;
  StartRoutine(node_support::CountedHit(*this, CountAttack, isPlayer));
}

void TheAppleTree::PlayHit(int hit) {
  for (const hl::Handle<ShakeTweener>& shake : {shakeTween, shakeRotate}) {
    if (ShakeTweener* tweener = shake.get()) {
      tweener->ResetToBeginning();
      tweener->PlayForward();
    }
  }
  // With a hit of 0, hit - 1 would wrap to a huge unsigned index below.
  if (hit < 1) return;
  // Hit 1 takes entries 0 to 4, hit 4 takes 15 to 19.
  node_support::TakeSlice(FruitList, kApplesPerHit * static_cast<std::size_t>(hit - 1), kApplesPerHit, fruitPreload);
}

void TheAppleTree::Regrow() { node_support::Regrow(FruitList, initScale); }

}  // namespace game
