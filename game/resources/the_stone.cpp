/*
 * Runs the crystal rock's hit cycle. ThuHoach accepts a hit only while isWaiting is clear and
 * gives its number to CountedHit, which calls PlayHit and, after the last hit, Regrow. That number
 * sets both the rock's size and the slice of crystals taken.
 */
#include "game/resources/the_stone.h"

#include "engine/content/resources.h"
#include "game/resources/node_support.h"

namespace game {

void TheStone::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("FruitList", FruitList);
  fields.Field("hitEffect", hitEffect);
  fields.Field("stoneObject", stoneObject);
  fields.Field("isWaiting", isWaiting);
  fields.Field("CountAttack", CountAttack);
  fields.Field("initScale", initScale);
}

void TheStone::Start() {
  initScale = node_support::InitialScale(FruitList, gameObject());
  fruitPreload = hl::Resources::Load("Prefabs/ThanhPham/Crystal");
}

void TheStone::ThuHoach(bool isPlayer) {
  if (isWaiting) return;
  isWaiting = true;
  ++CountAttack;
  StartRoutine(node_support::CountedHit(*this, CountAttack, isPlayer));
}

void TheStone::PlayHit(int hit) {
  if (hl::ParticleSystem* effect = hitEffect.get()) effect->Play();
  if (hl::GameObject* rock = stoneObject.get()) {
    // Any hit other than 1 or 2 scales the rock to zero, which hides it but keeps the object for
    // Regrow.
    const hl::Vec3 scale = hit == 1 ? hl::Vec3{3.f, 2.f, 3.f} : hit == 2 ? hl::Vec3{2.5f, 1.5f, 2.5f} : hl::Vec3{0.f};
    rock->transform().SetLocalScale(scale);
  }
  if (hit < 1) return;
  // Hit 2 takes entries 3 to 5.
  node_support::TakeSlice(FruitList, kCrystalsPerHit * static_cast<std::size_t>(hit - 1), kCrystalsPerHit,
                          fruitPreload);
}

void TheStone::Regrow() {
  node_support::Regrow(FruitList, initScale);
  // The rock is back at full size at once, while its crystals take a second to grow.
  if (hl::GameObject* rock = stoneObject.get()) rock->transform().SetLocalScale({3.5f, 3.f, 3.5f});
}

}  // namespace game
