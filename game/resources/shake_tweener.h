#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween_handle.h"

namespace game {

// A configured tween of its object's local position or local rotation through a list of
// points, played on demand: the shake of a tree when it is hit.
class ShakeTweener : public hl::Component {
 public:
  // False: the points are local positions; true: local euler angles in degrees.
  bool rotation = false;
  std::vector<hl::Vec3> points;
  float duration = 0.5f;

  // Back to the first point, stopped.
  void ResetToBeginning();
  // Through every point in order, evenly in time.
  void PlayForward();

  void Fields(hl::FieldVisitor& fields) override;

 private:
  void Apply(float progress);

  hl::TweenHandle playing_;
};

}  // namespace game
