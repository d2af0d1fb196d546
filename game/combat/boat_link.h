#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

// What the player's ship offers the coins and sea locks. The ship's component implements it;
// they find it in the current scene.
class BoatLink {
 public:
  virtual ~BoatLink() = default;
  virtual hl::Component& component() = 0;
  // Called once when a sea zone opens: the ship drops the steering target it built up
  // against the old bounds of its sailing area.
  virtual void FixMovingFastAfterUnlock() = 0;

  // The ship of the current scene, or null. `cache` keeps the last one found, so a lock asking
  // every frame does not search the scene every frame.
  static BoatLink* Find(hl::Handle<hl::Component>& cache);
};

}  // namespace game
