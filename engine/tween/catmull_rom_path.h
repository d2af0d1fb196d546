#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/math.h"

namespace hl {

// A smooth curve through every given point in order (uniform Catmull-Rom; the ends are
// extended straight so the curve starts and stops on the first and last point). Progress
// along it is measured by length, so a linear tween along the path moves at even speed.
class CatmullRomPath {
 public:
  // `resolution` is the number of samples per segment used to measure its length (1 to 1000).
  explicit CatmullRomPath(std::vector<Vec3> points, int resolution = 10);

  // The point at `progress` of the whole length: 0 is the first point, 1 the last.
  Vec3 PointAt(float progress) const;
  float length() const { return lengths_.empty() ? 0.f : lengths_.back(); }
  const std::vector<Vec3>& points() const { return points_; }

 private:
  Vec3 SegmentPoint(std::size_t segment, float t) const;

  std::vector<Vec3> points_;
  int resolution_;
  // Length from the start to each sample; sample k lies at k / resolution_ segments.
  std::vector<float> lengths_;
};

}  // namespace hl
