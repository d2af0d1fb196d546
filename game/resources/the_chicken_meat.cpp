/*
 * Collects a dropped piece of meat as Pork or Chicken after a random wait, whose minimum of 0.8 s
 * outlasts the longest jump TheChicken gives it, 0.7 s.
 */
#include "game/resources/the_chicken_meat.h"

#include "engine/core/random.h"
#include "game/foundation/delay_extension.h"
#include "game/resources/products.h"

namespace game {

void TheChikenMeat::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("IsPig", IsPig);
}

void TheChikenMeat::Start() {
  const float delay = hl::Random::Range(0.8f, 1.2f);
  StartRoutine(DelayExtension::DelayMethod(*this, delay, [this] {
    ProductCollection::Collect(*this, IsPig ? ItemType::Pork : ItemType::Chicken);
  }));
}

}  // namespace game
