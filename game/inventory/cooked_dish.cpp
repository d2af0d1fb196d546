/*
 * Visits a dish's raw item after the base component's own fields.
 */
#include "game/inventory/cooked_dish.h"

namespace game {

void CookedDish::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("cookItem", cookItem);
}

}  // namespace game
