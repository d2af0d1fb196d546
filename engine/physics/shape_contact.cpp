#include "engine/physics/shape_contact.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace hl {
namespace {

constexpr float kTiny = 1e-12f;
// Overlaps shallower than this are resting contact, not penetration.
constexpr float kContactSlop = 1e-5f;

struct SegmentPair {
  Vec3 onFirst;
  Vec3 onSecond;
  float distanceSquared;
};

SegmentPair ClosestSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
  const Vec3 d1 = q1 - p1;
  const Vec3 d2 = q2 - p2;
  const Vec3 r = p1 - p2;
  const float a = glm::dot(d1, d1);
  const float e = glm::dot(d2, d2);
  const float f = glm::dot(d2, r);
  float s = 0.f;
  float t = 0.f;
  if (a <= kTiny && e > kTiny) {
    t = std::clamp(f / e, 0.f, 1.f);
  } else if (a > kTiny) {
    const float c = glm::dot(d1, r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, 0.f, 1.f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denominator = a * e - b * b;
      s = denominator > kTiny ? std::clamp((b * f - c * e) / denominator, 0.f, 1.f) : 0.f;
      t = (b * s + f) / e;
      if (t < 0.f) {
        t = 0.f;
        s = std::clamp(-c / a, 0.f, 1.f);
      } else if (t > 1.f) {
        t = 1.f;
        s = std::clamp((b - c) / a, 0.f, 1.f);
      }
    }
  }
  const Vec3 c1 = p1 + d1 * s;
  const Vec3 c2 = p2 + d2 * t;
  const Vec3 gap = c1 - c2;
  return {c1, c2, glm::dot(gap, gap)};
}

// Asked a few times for every capsule near a box: kept inline.
[[gnu::always_inline]] inline float OutsideDistanceSquared(Vec3 local, Vec3 half) {
  const Vec3 outside = glm::max(glm::abs(local) - half, Vec3(0.f));
  return glm::dot(outside, outside);
}

// The point of segment p + t·d (t in [0, 1]) nearest to the box [-half, half], in the box's frame.
// The squared distance is a convex piecewise quadratic in t, so each piece between the points where
// the segment crosses a face plane is minimised exactly.
SegmentPair ClosestSegmentLocalBox(Vec3 p, Vec3 d, Vec3 half) {
  float breaks[8];
  int count = 0;
  breaks[count++] = 0.f;
  breaks[count++] = 1.f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) <= kTiny) continue;
    for (float bound : {-half[i], half[i]}) {
      const float t = (bound - p[i]) / d[i];
      if (t > 0.f && t < 1.f) breaks[count++] = t;
    }
  }
  std::sort(breaks, breaks + count);
  float bestT = 0.f;
  float best = OutsideDistanceSquared(p, half);
  for (int k = 0; k + 1 < count; ++k) {
    const float lo = breaks[k];
    const float hi = breaks[k + 1];
    const Vec3 mid = p + d * ((lo + hi) * 0.5f);
    float qa = 0.f;
    float qb = 0.f;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(mid[i]) <= half[i]) continue;
      const float bound = mid[i] > 0.f ? half[i] : -half[i];
      qa += d[i] * d[i];
      qb += d[i] * (p[i] - bound);
    }
    float t = qa > kTiny ? std::clamp(-qb / qa, lo, hi) : lo;
    for (float candidate : {t, hi}) {
      const float value = OutsideDistanceSquared(p + d * candidate, half);
      if (value < best) {
        best = value;
        bestT = candidate;
      }
    }
  }
  const Vec3 onSegment = p + d * bestT;
  return {onSegment, glm::clamp(onSegment, -half, half), best};
}

SegmentPair ClosestSegmentBox(Vec3 a, Vec3 b, const WorldShape& box) {
  const glm::mat3 toLocal = glm::transpose(box.axes);
  const Vec3 p = toLocal * (a - box.center);
  const Vec3 d = toLocal * (b - a);
  SegmentPair local = ClosestSegmentLocalBox(p, d, box.halfExtents);
  return {box.center + box.axes * local.onFirst, box.center + box.axes * local.onSecond, local.distanceSquared};
}

// Separating-axis search over a set of candidate axes; keeps the axis of least overlap.
struct AxisSearch {
  bool separated = false;
  float score = INFINITY;
  float depth = 0.f;
  Vec3 normal{0.f, 1.f, 0.f};

  // `pushPositive` is how far `moving` must go along +axis to clear, `pushNegative` along -axis;
  // a negative push means a gap on that axis.
  void Consider(Vec3 axis, float pushPositive, float pushNegative, float preference) {
    if (pushPositive < 0.f || pushNegative < 0.f) {
      separated = true;
      return;
    }
    const float push = std::min(pushPositive, pushNegative);
    if (push * preference < score) {
      score = push * preference;
      depth = push;
      normal = pushPositive < pushNegative ? axis : -axis;
    }
  }
};

float BoxReach(const WorldShape& box, Vec3 axis) {
  return std::fabs(glm::dot(axis, box.axes[0])) * box.halfExtents.x +
         std::fabs(glm::dot(axis, box.axes[1])) * box.halfExtents.y +
         std::fabs(glm::dot(axis, box.axes[2])) * box.halfExtents.z;
}

// Edge axes win only when clearly shallower, so boxes resting on faces get face normals.
constexpr float kEdgePreference = 1.05f;

// Four floats side by side: every lane rounds exactly as the same sum of products on single
// floats would, so a box's three axes are measured at once with the same numbers as one by one.
using Lanes = float __attribute__((vector_size(16)));
using LaneBits = std::uint32_t __attribute__((vector_size(16)));

Lanes Broadcast(float value) { return Lanes{value, value, value, value}; }

// What std::fabs does to each lane: the sign bit cleared.
Lanes Magnitude(Lanes value) {
  LaneBits bits;
  std::memcpy(&bits, &value, sizeof bits);
  bits &= LaneBits{0x7FFFFFFFu, 0x7FFFFFFFu, 0x7FFFFFFFu, 0x7FFFFFFFu};
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// A box's axes taken apart by coordinate (lane k: axis k), and its half extents.
struct BoxLanes {
  Lanes x, y, z, half;
};

BoxLanes LanesOf(const WorldShape& box) {
  const glm::mat3& a = box.axes;
  return {Lanes{a[0].x, a[1].x, a[2].x, 0.f}, Lanes{a[0].y, a[1].y, a[2].y, 0.f}, Lanes{a[0].z, a[1].z, a[2].z, 0.f},
          Lanes{box.halfExtents.x, box.halfExtents.y, box.halfExtents.z, 0.f}};
}

// BoxReach, lane by lane: |dot(axis, axis k)| times half extent k, summed in order.
float ReachOf(const BoxLanes& box, Vec3 axis) {
  const Lanes along = (Broadcast(axis.x) * box.x + Broadcast(axis.y) * box.y) + Broadcast(axis.z) * box.z;
  const Lanes reach = Magnitude(along) * box.half;
  return (reach[0] + reach[1]) + reach[2];
}

// Most pairs that get this far overlap, so all fifteen axes are looked at: kept inline, with
// the centres' offset and the boxes' axes by coordinate worked out once.
[[gnu::always_inline]] inline void ConsiderBoxPair(AxisSearch& search, const BoxLanes& moving, const BoxLanes& fixed,
                                                   Vec3 between, Vec3 axis, float preference) {
  const float length = glm::length(axis);
  if (length < 1e-6f) return;
  axis /= length;
  const float offset = glm::dot(between, axis);
  const float reach = ReachOf(moving, axis) + ReachOf(fixed, axis);
  search.Consider(axis, reach - offset, reach + offset, preference);
}

std::optional<Penetration> BoxBox(const WorldShape& moving, const WorldShape& fixed) {
  AxisSearch search;
  const Vec3 between = moving.center - fixed.center;
  const BoxLanes m = LanesOf(moving);
  const BoxLanes f = LanesOf(fixed);
  for (int i = 0; i < 3 && !search.separated; ++i) ConsiderBoxPair(search, m, f, between, fixed.axes[i], 1.f);
  for (int i = 0; i < 3 && !search.separated; ++i) ConsiderBoxPair(search, m, f, between, moving.axes[i], 1.f);
  for (int i = 0; i < 3 && !search.separated; ++i) {
    for (int j = 0; j < 3 && !search.separated; ++j) {
      ConsiderBoxPair(search, m, f, between, glm::cross(moving.axes[i], fixed.axes[j]), kEdgePreference);
    }
  }
  if (search.separated) return std::nullopt;
  return Penetration{search.normal, search.depth};
}

// A capsule whose core segment reaches into the box: the projections of a capsule onto any axis
// are exact, so the least-overlap axis among the box faces and the edge crossings gives the push.
Penetration CapsuleInsideBox(const WorldShape& capsule, const WorldShape& box, float sign) {
  AxisSearch search;
  const Vec3 along = capsule.b - capsule.a;
  auto consider = [&](Vec3 axis, float preference) {
    const float length = glm::length(axis);
    if (length < 1e-6f) return;
    axis /= length;
    const float pa = glm::dot(capsule.a, axis);
    const float pb = glm::dot(capsule.b, axis);
    const float capsuleLo = std::min(pa, pb) - capsule.radius;
    const float capsuleHi = std::max(pa, pb) + capsule.radius;
    const float middle = glm::dot(box.center, axis);
    const float reach = BoxReach(box, axis);
    search.Consider(axis, middle + reach - capsuleLo, capsuleHi - (middle - reach), preference);
  };
  for (int i = 0; i < 3; ++i) consider(box.axes[i], 1.f);
  for (int i = 0; i < 3; ++i) consider(glm::cross(along, box.axes[i]), kEdgePreference);
  return {search.normal * sign, search.depth};
}

std::optional<Penetration> CapsuleBox(const WorldShape& capsule, const WorldShape& box, float sign) {
  const SegmentPair closest = ClosestSegmentBox(capsule.a, capsule.b, box);
  const float r = capsule.radius;
  if (closest.distanceSquared >= r * r) return std::nullopt;
  if (closest.distanceSquared > kTiny) {
    const float distance = std::sqrt(closest.distanceSquared);
    return Penetration{(closest.onFirst - closest.onSecond) / distance * sign, r - distance};
  }
  return CapsuleInsideBox(capsule, box, sign);
}

std::optional<Penetration> CapsuleCapsule(const WorldShape& moving, const WorldShape& fixed) {
  const SegmentPair closest = ClosestSegmentSegment(moving.a, moving.b, fixed.a, fixed.b);
  const float reach = moving.radius + fixed.radius;
  if (closest.distanceSquared >= reach * reach) return std::nullopt;
  const float distance = std::sqrt(closest.distanceSquared);
  Vec3 normal{0.f, 1.f, 0.f};
  if (distance > 1e-6f) {
    normal = (closest.onFirst - closest.onSecond) / distance;
  } else {
    const Vec3 across = glm::cross(moving.b - moving.a, fixed.b - fixed.a);
    if (glm::dot(across, across) > kTiny) normal = glm::normalize(across);
  }
  return Penetration{normal, reach - distance};
}

std::optional<Penetration> AnyPenetration(const WorldShape& moving, const WorldShape& fixed) {
  using Kind = WorldShape::Kind;
  if (moving.kind == Kind::Capsule && fixed.kind == Kind::Capsule) return CapsuleCapsule(moving, fixed);
  if (moving.kind == Kind::Capsule) return CapsuleBox(moving, fixed, 1.f);
  if (fixed.kind == Kind::Capsule) return CapsuleBox(fixed, moving, -1.f);
  return BoxBox(moving, fixed);
}

// Sweeps stop once the gap is this small.
constexpr float kSweepTouch = 1e-4f;
// A touching shape blocks a motion that leads into it faster than this (a few float roundings),
// so sliding along a surface never stalls on its own rounding.
constexpr float kSweepClosing = 1e-6f;
constexpr int kSweepIterations = 32;

// The closest points between the moving capsule's core segment and `fixed`'s core (a box is its own core).
SegmentPair CoreClosest(const WorldShape& moving, const WorldShape& fixed) {
  if (fixed.kind == WorldShape::Kind::Capsule) return ClosestSegmentSegment(moving.a, moving.b, fixed.a, fixed.b);
  return ClosestSegmentBox(moving.a, moving.b, fixed);
}

// Narrows [from, to] along the path of `moving`'s bounds to where they overlap `fixed`'s bounds.
bool ClipToBounds(const WorldShape& moving, Vec3 direction, const WorldShape& fixed, float& from, float& to) {
  const Aabb mine = moving.bounds();
  const Aabb theirs = fixed.bounds();
  const Vec3 half = (mine.max - mine.min) * 0.5f;
  const Vec3 middle = (mine.max + mine.min) * 0.5f;
  for (int i = 0; i < 3; ++i) {
    const float lo = theirs.min[i] - half[i];
    const float hi = theirs.max[i] + half[i];
    if (direction[i] == 0.f) {
      if (!(middle[i] >= lo && middle[i] <= hi)) return false;
      continue;
    }
    float near = (lo - middle[i]) / direction[i];
    float far = (hi - middle[i]) / direction[i];
    if (near > far) std::swap(near, far);
    if (near > from) from = near;
    if (far < to) to = far;
    if (!(from <= to)) return false;
  }
  return true;
}

}  // namespace

std::optional<SweepHit> SweepCapsule(const WorldShape& moving, Vec3 direction, float maxDistance,
                                     const WorldShape& fixed) {
  float from = 0.f;
  float to = maxDistance;
  if (!ClipToBounds(moving, direction, fixed, from, to)) return std::nullopt;
  const float reach = moving.radius + (fixed.kind == WorldShape::Kind::Capsule ? fixed.radius : 0.f);
  // The gap between two convex shapes, one sliding along a line, is convex in how far it went,
  // and its slope is the closing speed. A Newton step from below therefore never passes the
  // first touch, and converges on it quickly.
  float t = from;
  SweepHit hit;
  for (int i = 0; i < kSweepIterations; ++i) {
    const SegmentPair closest = CoreClosest(moving.Moved(direction * t), fixed);
    const float distance = std::sqrt(closest.distanceSquared);
    if (!(distance > 1e-6f)) {
      if (t == from) return std::nullopt;
      return SweepHit{t, -direction};
    }
    hit = SweepHit{t, (closest.onFirst - closest.onSecond) / distance};
    const float gap = distance - reach;
    const float closing = -glm::dot(direction, hit.normal);
    if (gap <= kSweepTouch) {
      if (closing > kSweepClosing) return hit;
      return std::nullopt;
    }
    if (!(closing > 0.f)) return std::nullopt;
    t += gap / closing;
    if (!(t <= to)) return std::nullopt;
  }
  // Still short of the surface after every step: stopping here is safe.
  return hit;
}

Vec3 ClosestPointOnSegment(Vec3 point, Vec3 a, Vec3 b) {
  const Vec3 d = b - a;
  const float lengthSquared = glm::dot(d, d);
  if (lengthSquared <= kTiny) return a;
  return a + d * std::clamp(glm::dot(point - a, d) / lengthSquared, 0.f, 1.f);
}

bool ShapesOverlap(const WorldShape& first, const WorldShape& second) {
  using Kind = WorldShape::Kind;
  if (first.kind == Kind::Capsule && second.kind == Kind::Capsule) {
    const float reach = first.radius + second.radius;
    return ClosestSegmentSegment(first.a, first.b, second.a, second.b).distanceSquared <= reach * reach;
  }
  if (first.kind == Kind::Capsule || second.kind == Kind::Capsule) {
    const WorldShape& capsule = first.kind == Kind::Capsule ? first : second;
    const WorldShape& box = first.kind == Kind::Capsule ? second : first;
    return ClosestSegmentBox(capsule.a, capsule.b, box).distanceSquared <= capsule.radius * capsule.radius;
  }
  return BoxBox(first, second).has_value();
}

std::optional<Penetration> Penetrate(const WorldShape& moving, const WorldShape& fixed) {
  std::optional<Penetration> found = AnyPenetration(moving, fixed);
  if (found && found->depth <= kContactSlop) return std::nullopt;
  return found;
}

}  // namespace hl
