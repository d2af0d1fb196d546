#pragma once

#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/tween/tween_core.h"

namespace hl {

// Straight interpolation of the values a value tween can carry; `t` may leave [0, 1].
inline float TweenLerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec3 TweenLerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline Vec4 TweenLerp(Vec4 a, Vec4 b, float t) { return a + (b - a) * t; }
inline Color TweenLerp(Color a, Color b, float t) {
  return {TweenLerp(a.r, b.r, t), TweenLerp(a.g, b.g, t), TweenLerp(a.b, b.b, t), TweenLerp(a.a, b.a, t)};
}

inline float TweenRound(float v) { return std::round(v); }
inline Vec2 TweenRound(Vec2 v) { return glm::round(v); }
inline Vec3 TweenRound(Vec3 v) { return glm::round(v); }
inline Vec4 TweenRound(Vec4 v) { return glm::round(v); }
inline Color TweenRound(Color c) { return {std::round(c.r), std::round(c.g), std::round(c.b), std::round(c.a)}; }

// A value written through a setter, from a value read by a getter when the tween starts, or
// from a fixed value.
template <class T>
class ValueTween final : public TweenCore {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T to, float duration)
      : TweenCore(duration), getter_(std::move(getter)), setter_(std::move(setter)), to_(to) {}
  ValueTween(std::function<void(T)> setter, T from, T to, float duration)
      : TweenCore(duration), setter_(std::move(setter)), from_(from), to_(to) {}

 protected:
  void Capture() override {
    if (getter_) from_ = getter_();
  }
  void Apply(float eased) override {
    const T value = TweenLerp(from_, to_, eased);
    if (setter_) setter_(snapping() ? TweenRound(value) : value);
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T from_{};
  T to_;
};

}  // namespace hl
