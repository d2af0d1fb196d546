#pragma once

#include <vector>

#include "tools/art/raster/colour.h"
#include "tools/art/raster/vec2.h"

namespace tools::art {

// A solid colour or a gradient between colour stops.
class Paint {
 public:
  // Implicit, so that a colour can stand wherever a paint is asked for.
  Paint(Rgba colour) : stops_{{0.f, colour}} {}
  static Paint Linear(Vec2 from, Vec2 to, std::vector<std::pair<float, Rgba>> stops);
  static Paint Radial(Vec2 centre, float radius, std::vector<std::pair<float, Rgba>> stops);

  Rgba At(float x, float y) const;

 private:
  enum class Kind { kSolid, kLinear, kRadial };
  Paint() = default;
  Rgba Sample(float t) const;

  Kind kind_ = Kind::kSolid;
  Vec2 from_{}, to_{};
  float radius_ = 1.f;
  std::vector<std::pair<float, Rgba>> stops_;
};

}  // namespace tools::art
