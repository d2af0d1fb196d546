#pragma once

#include "engine/core/component.h"

namespace game {

// The fish a cast lands at the shore, collected 1.2 to 2 s after it appears.
class TheFish : public hl::Component {
 public:
  void Start() override;
};

}  // namespace game
