#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_system.h"
#include "engine/tween/tween_handle.h"

namespace hl {

class Scene;
class TweenCore;

// Steps the scene's tweens once a frame, after Update and the timed routines. A tween made
// before that point of a frame already moves in that frame; one made later (in LateUpdate,
// or by another tween's callback) moves from the next frame on.
// Tweens whose target is destroyed end at once, without callbacks.
class TweenSystem : public SceneSystem {
 public:
  // The scene's tween system. Reach it through here rather than Scene::System, which does
  // not tell the system whose clock to read.
  static TweenSystem& Of(Scene& scene);

  TweenHandle Add(std::shared_ptr<TweenCore> tween);
  // Kills every tween aimed at `target` (completing them first when asked); returns how many.
  int KillTweensOf(const Object& target, bool complete = false);
  // Tweens neither killed nor auto-killed after completing.
  std::size_t activeCount() const;

  void AfterUpdate() override;
  void OnObjectDestroyed(GameObject& object) override;
  void OnComponentDestroyed(Component& component) override;

 private:
  void Drop(ObjectId target);
  void Compact();

  Scene* scene_ = nullptr;
  std::vector<std::shared_ptr<TweenCore>> tweens_;
  int busy_ = 0;  // passes over the list under way: it is compacted when the outermost ends
};

}  // namespace hl
