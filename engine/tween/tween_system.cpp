#include "engine/tween/tween_system.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/tween/tween_core.h"

namespace hl {

TweenSystem& TweenSystem::Of(Scene& scene) {
  TweenSystem& system = scene.System<TweenSystem>();
  system.scene_ = &scene;
  return system;
}

TweenHandle TweenSystem::Add(std::shared_ptr<TweenCore> tween) {
  TweenHandle handle(tween);
  tweens_.push_back(std::move(tween));
  return handle;
}

int TweenSystem::KillTweensOf(const Object& target, bool complete) {
  int killed = 0;
  // Completion handlers may kill or add tweens while we walk.
  ++busy_;
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    const std::shared_ptr<TweenCore> tween = tweens_[i];
    if (tween->killed() || !tween->TargetIs(target.id())) continue;
    tween->Kill(complete);
    ++killed;
  }
  --busy_;
  Compact();
  return killed;
}

std::size_t TweenSystem::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed(); }));
}

void TweenSystem::AfterUpdate() {
  if (!scene_) return;
  const double scaled = scene_->deltaTime();
  const double unscaled = scene_->unscaledDeltaTime();
  ++busy_;
  // Tweens added by callbacks during the pass wait for the next frame, so that a tween
  // chained on another's completion does not take the same frame's time twice.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::shared_ptr<TweenCore> tween = tweens_[i];
    if (tween->killed()) continue;
    if (tween->TargetLost()) {
      tween->Kill(false);
      continue;
    }
    tween->Advance(tween->unscaled() ? unscaled : scaled);
  }
  --busy_;
  Compact();
}

void TweenSystem::OnObjectDestroyed(GameObject& object) { Drop(object.id()); }
void TweenSystem::OnComponentDestroyed(Component& component) { Drop(component.id()); }

void TweenSystem::Drop(ObjectId target) {
  for (const auto& tween : tweens_) {
    if (tween->TargetIs(target)) tween->Kill(false);
  }
  Compact();
}

void TweenSystem::Compact() {
  if (busy_ > 0) return;
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->killed(); }),
                tweens_.end());
}

}  // namespace hl
