#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/value_tween.h"

namespace hl {

// Starting tweens. Each call starts a tween at once and returns its handle for settings:
//   Tween::Jump(fish->transform(), landing, 1.f, 2, 0.6f);
//   Tween::Move(coin->transform(), hero + Vec3{0, 1, 0}, 0.3f).SetEase(Ease::Linear);
//   Tween::LocalPath(hand->transform(), waypoints, 2.f).SetEase(Ease::Linear).SetLoops(-1);
// Transform tweens read their start value when they start (after any delay), end exactly on
// the given value, and end silently when the transform's object is destroyed. They run in
// the object's scene on scaled game time; SetUpdate(true) makes one run on unscaled time.
// Tweens keep running while their object is inactive.
struct Tween {
  // World position, then local position.
  static TweenHandle Move(Transform& transform, Vec3 to, float duration);
  static TweenHandle LocalMove(Transform& transform, Vec3 to, float duration);
  // Local scale; the float form scales evenly on all three axes.
  static TweenHandle Scale(Transform& transform, Vec3 to, float duration);
  static TweenHandle Scale(Transform& transform, float to, float duration);
  // World, then local rotation, the short way round.
  static TweenHandle Rotate(Transform& transform, Quat to, float duration);
  static TweenHandle LocalRotate(Transform& transform, Quat to, float duration);
  // Local euler angles in degrees, each angle interpolated on its own, so (0, 0, 0) to
  // (0, -360, 0) is one full turn about the vertical.
  static TweenHandle LocalRotateEuler(Transform& transform, Vec3 toDegrees, float duration);
  // Hops from where the object is to `end` in `jumps` equal parabolic hops (at least one),
  // each rising `power` above the straight line between start and end. The ease shapes the
  // progress along the line; the object lands exactly on `end`.
  static TweenHandle Jump(Transform& transform, Vec3 end, float power, int jumps, float duration);
  static TweenHandle LocalJump(Transform& transform, Vec3 end, float power, int jumps, float duration);
  // Along a Catmull-Rom curve through `points` in order, starting on the first point (prepend
  // the current position to set off from there) at even speed; `resolution` samples per
  // segment measure the curve. An empty list starts nothing (an inactive handle, a log line).
  static TweenHandle Path(Transform& transform, std::vector<Vec3> points, float duration, int resolution = 10);
  static TweenHandle LocalPath(Transform& transform, std::vector<Vec3> points, float duration,
                               int resolution = 10);

  // A value (float, Vec2, Vec3, Vec4 or Color) read once through `getter` when the tween
  // starts and written through `setter` every frame, in the current scene. Aim it with
  // SetTarget at whatever the setter writes into, so it ends when that is destroyed.
  template <class T, class Getter, class Setter>
  static TweenHandle To(Getter getter, Setter setter, T to, float duration) {
    return TweenSystem::Of(Scene::Current())
        .Add(std::make_shared<ValueTween<T>>(std::function<T()>(std::move(getter)),
                                             std::function<void(T)>(std::move(setter)), to, duration));
  }
  // The same between two fixed values: what a configured tweener of the interface plays
  // forwards and backwards.
  template <class T, class Setter>
  static TweenHandle FromTo(Setter setter, T from, T to, float duration) {
    return TweenSystem::Of(Scene::Current())
        .Add(std::make_shared<ValueTween<T>>(std::function<void(T)>(std::move(setter)), from, to, duration));
  }

  // Kills every tween aimed at the transform's object; returns how many.
  static int Kill(Transform& transform, bool complete = false);
};

}  // namespace hl
