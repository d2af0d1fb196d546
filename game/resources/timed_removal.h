#pragma once

#include "engine/core/component.h"

namespace game {

// Removes its own object after a wait in game time. Put on objects whose removal must not
// depend on whoever created them living on (a boss's ragdoll, a broken trunk piece).
class TimedRemoval : public hl::Component {
 public:
  // Adds the removal to `object`; an object already due for removal keeps its earlier time.
  static void Schedule(hl::GameObject& object, float seconds);

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;

  float seconds = 0.f;

 private:
  void Begin();

  bool begun_ = false;
};

}  // namespace game
