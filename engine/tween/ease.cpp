/*
 * Computes easing curves as pure functions of a progress value. EaseValue clamps its input and
 * picks a curve; the families supply an "in" shape, and Out and InOut derive the others from it by
 * mirroring. Bounce is the exception, being written as its "out" shape and mirrored back to give
 * "in".
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>

namespace hl {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

float InSine(float t) { return 1.f - std::cos(t * kPi / 2.f); }
float InQuad(float t) { return t * t; }
float InCubic(float t) { return t * t * t; }
float InQuart(float t) { return t * t * t * t; }
// The power alone would give 2^-10, about 0.001, at 0, so the start is pinned to exactly 0.
float InExpo(float t) { return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f)); }
// Dips below 0 before rising: at t = 0.5 it gives about -0.088.
float InBack(float t) { return t * t * ((kBack + 1.f) * t - kBack); }
float InElastic(float t) {
  // Pins both ends, since the damped sine isn't exactly 0 at t = 0.
  if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
  return -std::pow(2.f, 10.f * (t - 1.f)) * std::sin((t - 1.075f) * 2.f * kPi / 0.3f);
}
// Four parabolas that meet at 1. At t = 2 / d, for example, the second one gives 0.25 + 0.75 = 1.
// Changing n, d or one offset alone would break the joins.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
float InBounce(float t) { return 1.f - OutBounce(1.f - t); }

// Each family is written once as its "in" curve; "out" mirrors it and "in-out" joins the two.
using Curve = float (*)(float);
float Out(Curve in, float t) { return 1.f - in(1.f - t); }
// Each half runs the curve at double speed and half height. With InQuad, t = 0.75 gives 1 - 0.25 /
// 2 = 0.875, and both halves meet at 0.5.
float InOut(Curve in, float t) { return t < 0.5f ? in(2.f * t) / 2.f : 1.f - in(2.f - 2.f * t) / 2.f; }

}  // namespace

float EaseValue(Ease ease, float t) {
  t = std::clamp(t, 0.f, 1.f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return InSine(t);
    case Ease::OutSine: return Out(InSine, t);
    case Ease::InOutSine: return InOut(InSine, t);
    case Ease::InQuad: return InQuad(t);
    case Ease::OutQuad: return Out(InQuad, t);
    case Ease::InOutQuad: return InOut(InQuad, t);
    case Ease::InCubic: return InCubic(t);
    case Ease::OutCubic: return Out(InCubic, t);
    case Ease::InOutCubic: return InOut(InCubic, t);
    case Ease::InQuart: return InQuart(t);
    case Ease::OutQuart: return Out(InQuart, t);
    case Ease::InOutQuart: return InOut(InQuart, t);
    case Ease::InExpo: return InExpo(t);
    case Ease::OutExpo: return Out(InExpo, t);
    case Ease::InOutExpo: return InOut(InExpo, t);
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return Out(InBack, t);
    case Ease::InOutBack: return InOut(InBack, t);
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return Out(InElastic, t);
    case Ease::InOutElastic: return InOut(InElastic, t);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(InBounce, t);
  }
  // Reached only for a value outside the enumerators, which then acts as Linear.
  return t;
}

}  // namespace hl
