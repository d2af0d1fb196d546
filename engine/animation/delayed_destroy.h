#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_system.h"

namespace hl {

class GameObject;
class Scene;

// Destroys `object` once `seconds` of game time have passed (at the end of that frame),
// whatever becomes of the caller: a ragdoll outlives the boss that threw it, and cancelling
// the hero's pending actions does not keep his ragdoll around. The wait freezes with the time
// scale, as the world does, and runs on while the object is inactive. A wait of 0 or less
// destroys it at the end of this frame.
void Destroy(GameObject* object, float seconds);

// The scene's list of pending destructions.
class DelayedDestroySystem : public SceneSystem {
 public:
  void Schedule(Scene& scene, GameObject& object, float seconds);
  std::size_t pendingCount() const { return pending_.size(); }

  void FrameEnd() override;

 private:
  struct Pending {
    Handle<GameObject> object;
    double due;
  };

  Scene* scene_ = nullptr;
  std::vector<Pending> pending_;
};

}  // namespace hl
