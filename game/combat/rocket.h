#pragma once

#include "engine/core/component.h"

namespace game {

// One of the hero's rockets in flight: it hits the first enemy ship it touches, or is spent on
// the sea's surface; anything else it passes through.
class TheRocket : public hl::Component {
 public:
  void OnTriggerEnter(hl::Collider& other) override;
};

}  // namespace game
