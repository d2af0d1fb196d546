#pragma once

#include "engine/core/component.h"

namespace hl {

// The ears of the scene: while no listener is active, nothing is heard (sources still play).
class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hl
