/*
 * Finds the scene's ship for its callers, reusing the cached component while it is alive and
 * searching the scene otherwise.
 */
#include "game/combat/boat_link.h"

#include "engine/core/scene.h"

namespace game {

BoatLink* BoatLink::Find(hl::Handle<hl::Component>& cache) {
  if (hl::Component* cached = cache.get()) {
    if (auto* boat = dynamic_cast<BoatLink*>(cached)) return boat;
  }
  BoatLink* boat = hl::Scene::Current().FindObjectOfType<BoatLink>();
  cache = boat ? &boat->component() : nullptr;
  return boat;
}

}  // namespace game
