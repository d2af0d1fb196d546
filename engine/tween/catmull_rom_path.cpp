/*
 * Turns a list of points into a curve that can be sampled by distance travelled. The constructor
 * walks the curve once and stores the running length at each sample. PointAt searches that table
 * for the wanted length and converts the hit back to a segment and a local t for SegmentPoint.
 * Nothing changes after construction, so lookups need no order.
 */
#include "engine/tween/catmull_rom_path.h"

#include <algorithm>
#include <utility>

namespace hl {
namespace {
// Far finer than any curve needs; keeps a wild value from scene data from eating memory.
constexpr int kMaxResolution = 1000;
}  // namespace

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points, int resolution)
    : points_(std::move(points)), resolution_(std::clamp(resolution, 1, kMaxResolution)) {
  // With fewer than two points the table stays empty and length() is 0; PointAt answers before it
  // needs a segment.
  if (points_.size() < 2) return;
  const std::size_t samples = (points_.size() - 1) * static_cast<std::size_t>(resolution_);
  lengths_.reserve(samples + 1);
  lengths_.push_back(0.f);
  Vec3 previous = points_.front();
  for (std::size_t k = 1; k <= samples; ++k) {
    // Using k - 1 puts a joint at the end of its segment: at resolution 10, k = 10 gives segment 0
    // with t = 1, so the last sample never asks for a segment past the end.
    const std::size_t segment = (k - 1) / static_cast<std::size_t>(resolution_);
    const float t = static_cast<float>(k - segment * static_cast<std::size_t>(resolution_)) / static_cast<float>(resolution_);
    const Vec3 point = SegmentPoint(segment, t);
    lengths_.push_back(lengths_.back() + glm::length(point - previous));
    previous = point;
  }
}

Vec3 CatmullRomPath::SegmentPoint(std::size_t segment, float t) const {
  const std::size_t last = points_.size() - 1;
  const Vec3 p1 = points_[segment];
  const Vec3 p2 = points_[segment + 1];
  // A missing neighbour at either end is mirrored through the end point. For two points at 0 and
  // 10 the neighbours become -10 and 20, and the formula reduces to 10t, a straight line.
  const Vec3 p0 = segment == 0 ? 2.f * p1 - p2 : points_[segment - 1];
  const Vec3 p3 = segment + 1 == last ? 2.f * p2 - p1 : points_[segment + 2];
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * (2.f * p1 + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                 (3.f * p1 - p0 - 3.f * p2 + p3) * t3);
}

Vec3 CatmullRomPath::PointAt(float progress) const {
  if (points_.empty()) return Vec3{0.f};
  if (points_.size() == 1 || progress <= 0.f) return points_.front();
  if (progress >= 1.f || length() <= 0.f) return points_.back();
  const float target = progress * length();
  // The first sample at or past the target length; the point lies between it and the one before.
  const auto it = std::lower_bound(lengths_.begin(), lengths_.end(), target);
  const std::size_t k = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, it - lengths_.begin()));
  const float span = lengths_[k] - lengths_[k - 1];
  const float within = span > 0.f ? (target - lengths_[k - 1]) / span : 0.f;
  const float samples = static_cast<float>(k - 1) + within;
  // At resolution 10, 12.5 samples give segment 1 and t = 0.25. The min keeps rounding near the
  // end from picking a segment that doesn't exist.
  const std::size_t segment =
      std::min(static_cast<std::size_t>(samples / static_cast<float>(resolution_)), points_.size() - 2);
  const float t = samples / static_cast<float>(resolution_) - static_cast<float>(segment);
  return SegmentPoint(segment, std::clamp(t, 0.f, 1.f));
}

}  // namespace hl
