#pragma once

#include "engine/core/component.h"

namespace game {

// What the game manager asks of the game camera's rig when the mode changes between sea and
// land. The rig's component (`CameraFollow`) implements it; the scene names it in the manager.
class CameraRig : public hl::Component {
 public:
  virtual void SwithTargetToPlayer() = 0;
  virtual void SwtichTargetToPlayerBoat() = 0;
};

}  // namespace game
