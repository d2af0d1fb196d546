/*
 * Moves an object along a list of points by tweening one progress value from 0 to 1 and blending
 * between neighbouring points. Starting or resetting kills the running tween first, so two runs
 * never fight over the transform.
 */
#include "game/resources/shake_tweener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace game {

void ShakeTweener::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("rotation", rotation);
  fields.Field("points", points);
  fields.Field("duration", duration);
}

void ShakeTweener::ResetToBeginning() {
  playing_.Kill();
  Apply(0.f);
}

void ShakeTweener::PlayForward() {
  playing_.Kill();
  if (points.empty()) return;
  playing_ = hl::Tween::FromTo<float>([this](float t) { Apply(t); }, 0.f, 1.f, duration)
                 .SetEase(hl::Ease::Linear)
                 .SetTarget(this);
}

void ShakeTweener::Apply(float progress) {
  if (points.empty()) return;
  // With 5 points span is 4, so progress 0.625 gives at 2.5, i 2, j 3 and a value halfway between
  // them. At progress 1 both indices stop at the last point.
  const float span = static_cast<float>(points.size() - 1);
  const float at = std::clamp(progress, 0.f, 1.f) * span;
  const std::size_t i = std::min(static_cast<std::size_t>(std::floor(at)), points.size() - 1);
  const std::size_t j = std::min(i + 1, points.size() - 1);
  const hl::Vec3 value = glm::mix(points[i], points[j], at - static_cast<float>(i));
  if (rotation) {
    transform().SetLocalEulerAngles(value);
  } else {
    transform().SetLocalPosition(value);
  }
}

}  // namespace game
