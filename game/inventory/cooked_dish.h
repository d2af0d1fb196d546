#pragma once

#include "engine/core/component.h"
#include "game/foundation/item_type.h"

namespace game {

// A dish the fireplace made: it heals by the raw item it was cooked from, whatever the fire
// cooked after it.
class CookedDish : public hl::Component {
 public:
  ItemType cookItem = ItemType::Tomato;

  void Fields(hl::FieldVisitor& fields) override;
};

}  // namespace game
