/*
 * Builds gradient paints and evaluates any paint at a point, by reducing the position to one
 * number t and looking that up among the colour stops.
 */
#include "tools/art/raster/paint.h"

#include <algorithm>

namespace tools::art {

Paint Paint::Linear(Vec2 from, Vec2 to, std::vector<std::pair<float, Rgba>> stops) {
  Paint p;
  p.kind_ = Kind::kLinear;
  p.from_ = from;
  p.to_ = to;
  p.stops_ = std::move(stops);
  return p;
}

Paint Paint::Radial(Vec2 centre, float radius, std::vector<std::pair<float, Rgba>> stops) {
  Paint p;
  p.kind_ = Kind::kRadial;
  p.from_ = centre;
  p.radius_ = radius;
  p.stops_ = std::move(stops);
  return p;
}

// Needs at least one stop, in ascending order. Values of t beyond the ends take the end colours.
Rgba Paint::Sample(float t) const {
  if (t <= stops_.front().first) return stops_.front().second;
  for (std::size_t i = 1; i < stops_.size(); ++i) {
    if (t <= stops_[i].first) {
      const float span = stops_[i].first - stops_[i - 1].first;
      return Mix(stops_[i - 1].second, stops_[i].second, span > 0.f ? (t - stops_[i - 1].first) / span : 1.f);
    }
  }
  return stops_.back().second;
}

Rgba Paint::At(float x, float y) const {
  switch (kind_) {
    case Kind::kSolid:
      return stops_.front().second;
    case Kind::kLinear: {
      const Vec2 d = to_ - from_;
      const float len2 = Dot(d, d);
      // Projects the point onto the gradient line: from (0, 0) to (10, 0), the point (5, 7) gives
      // 0.5.
      return Sample(len2 > 0.f ? Dot(Vec2{x, y} - from_, d) / len2 : 0.f);
    }
    case Kind::kRadial:
      return Sample(Length(Vec2{x, y} - from_) / radius_);
  }
  return stops_.front().second;
}

}  // namespace tools::art
