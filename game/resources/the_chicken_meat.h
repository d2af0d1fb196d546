#pragma once

#include "engine/core/component.h"

namespace game {

// A piece of chicken or pork thrown out by a butchered animal, collected 0.8 to 1.2 s after it
// appears.
class TheChikenMeat : public hl::Component {
 public:
  bool IsPig = false;

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
};

}  // namespace game
