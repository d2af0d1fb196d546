#pragma once

namespace hl {

// Shapes of a tween's progress over time. Every ease maps 0 to 0 and 1 to 1; Back and
// Elastic overshoot in between, Bounce stays within [0, 1].
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased value of `t`; `t` is clamped to [0, 1] first.
float EaseValue(Ease ease, float t);

}  // namespace hl
