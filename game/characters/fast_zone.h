#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

// A current at sea: every rigid body in contact with the zone's trigger moves at `forceValue`
// from `d0` towards `d1`, its own motion replaced while it stays inside.
class FastZone : public hl::Component {
 public:
  float forceValue = 0.f;
  hl::Handle<hl::GameObject> d0;
  hl::Handle<hl::GameObject> d1;

  void Fields(hl::FieldVisitor& fields) override;
  void OnTriggerStay(hl::Collider& other) override;
};

}  // namespace game
