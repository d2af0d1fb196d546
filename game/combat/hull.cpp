/*
 * Works out how far one ship must move to stand clear of another, with both seen from above as
 * capsules. HullOf builds a capsule from a ship's box collider, and PushOut measures between the
 * middle lines of two of them through ClosestPoints. Everything is in world x and z, with z held
 * in the y of each two-part vector.
 */
#include "game/combat/hull.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/box_collider.h"

namespace game {
namespace {

constexpr float kTiny = 1e-6f;

// The closest points of segments p1-q1 and p2-q2.
void ClosestPoints(hl::Vec2 p1, hl::Vec2 q1, hl::Vec2 p2, hl::Vec2 q2, hl::Vec2& c1, hl::Vec2& c2) {
  const hl::Vec2 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.f, t = 0.f;
  // A segment without length, such as the middle line of a hull as wide as it is long, counts as a
  // point and is never divided by.
  if (a <= kTiny && e <= kTiny) {
  } else if (a <= kTiny) {
    t = std::clamp(f / e, 0.f, 1.f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kTiny) {
      s = std::clamp(-c / a, 0.f, 1.f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      // Parallel lines have no single closest pair, so the start of the first is taken.
      s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
      t = (b * s + f) / e;
      // When t is cut back to an end of the second segment, s must be found again for that end.
      if (t < 0.f) {
        t = 0.f;
        s = std::clamp(-c / a, 0.f, 1.f);
      } else if (t > 1.f) {
        t = 1.f;
        s = std::clamp((b - c) / a, 0.f, 1.f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

}  // namespace

std::optional<Hull> HullOf(const hl::GameObject& ship, hl::Vec3 forward) {
  const hl::BoxCollider* box = ship.GetComponent<hl::BoxCollider>();
  if (!box || !box->enabled()) return std::nullopt;
  const hl::Vec3 scale = ship.transform().lossyScale();
  const float width = std::abs(box->size().x * scale.x);
  const float length = std::abs(box->size().z * scale.z);
  hl::Vec2 along{forward.x, forward.z};
  along = glm::length(along) > kTiny ? glm::normalize(along) : hl::Vec2{0.f, 1.f};
  const hl::Vec3 at = ship.transform().TransformPoint(box->center());
  const hl::Vec2 middle{at.x, at.z};
  // A box 4 wide and 10 long puts the ends 3 from the middle with radius 2, making 5 to the tip.
  const float half = std::max(0.f, length - width) * 0.5f;
  return Hull{middle + along * half, middle - along * half, std::min(width, length) * 0.5f};
}

std::optional<hl::Vec2> PushOut(const Hull& moving, const Hull& fixed) {
  hl::Vec2 mine, theirs;
  ClosestPoints(moving.bow, moving.stern, fixed.bow, fixed.stern, mine, theirs);
  const float reach = moving.radius + fixed.radius;
  const hl::Vec2 apart = mine - theirs;
  const float distance = glm::length(apart);
  if (distance >= reach) return std::nullopt;
  // Hulls on one line: push out sideways from the fixed ship's keel.
  hl::Vec2 away{1.f, 0.f};
  if (distance > kTiny) {
    away = apart / distance;
  } else if (const hl::Vec2 keel = fixed.bow - fixed.stern; glm::length(keel) > kTiny) {
    away = glm::normalize(hl::Vec2{keel.y, -keel.x});
  }
  return away * (reach - distance);
}

}  // namespace game
