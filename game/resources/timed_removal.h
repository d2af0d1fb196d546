#pragma once

#include "engine/core/component.h"

namespace game {

// Removes its object `seconds` of game time after it starts: the one-shot hit effects.
class TimedRemoval : public hl::Component {
 public:
  float seconds = 1.f;

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
};

}  // namespace game
