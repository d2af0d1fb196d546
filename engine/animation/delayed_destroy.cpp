/*
 * Queues objects with a due time on the scene clock and destroys them at the first frame end that
 * reaches it.
 */
#include "engine/animation/delayed_destroy.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace hl {

void Destroy(GameObject* object, float seconds) {
  if (!object) return;
  Scene& scene = object->scene();
  scene.System<DelayedDestroySystem>().Schedule(scene, *object, seconds);
}

void DelayedDestroySystem::Schedule(Scene& scene, GameObject& object, float seconds) {
  scene_ = &scene;
  // Negative, NaN and infinite waits all become 0, due at the next frame end.
  const double wait = std::isfinite(seconds) && seconds > 0.f ? static_cast<double>(seconds) : 0.0;
  pending_.push_back({Handle<GameObject>(&object), scene.time() + wait});
}

void DelayedDestroySystem::FrameEnd() {
  if (!scene_) return;
  const double now = scene_->time();
  std::vector<GameObject*> due;
  std::erase_if(pending_, [&](const Pending& p) {
    GameObject* object = p.object.get();
    if (!object) return true;
    if (p.due > now) return false;
    due.push_back(object);
    return true;
  });
  // Destroyed after the sweep, so a Destroy that schedules more cannot change pending_ during
  // erase_if.
  for (GameObject* object : due) scene_->Destroy(object);
}

}  // namespace hl
