#pragma once

#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/raycast_hit.h"

namespace hl {

class Collider;

// A half-line from `origin` along `direction`.
struct Ray {
  Vec3 origin{0.f};
  Vec3 direction{0.f, 0.f, 1.f};
};

// Queries on the current scene's physics. Only enabled colliders on active objects are found,
// each where it is at the moment of the query. Triggers are found unless `triggers` says Ignore.
// Layer masks select objects by their layer (bit 1 << layer).
// Orders: OverlapSphere lists colliders in the order they were created. RaycastAll lists hits
// nearest first, equal distances in collider creation order; Raycast and Linecast report the
// first of that list. A ray that starts inside a collider does not hit that collider, and a
// ball or capsule of no radius has no surface for a ray to meet. A query given a centre, origin,
// direction or radius that is not a finite number, or a negative radius or length, finds nothing
// and says so in the log; a ray of zero direction finds nothing quietly.
class Physics {
 public:
  static constexpr int kAllLayers = -1;
  static constexpr int kIgnoreRaycastLayer = 2;
  // Every layer but "Ignore Raycast": the default for the ray queries.
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static Vec3 gravity();
  static void SetGravity(Vec3 gravity);

  // Colliders touching or inside the sphere.
  static std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);

  static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                            int layerMask = kDefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::Collide);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            int layerMask = kDefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::Collide);
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);

  // The first collider met on the segment from `start` to `end`.
  static bool Linecast(Vec3 start, Vec3 end, RaycastHit& hit, int layerMask = kDefaultRaycastLayers,
                       QueryTriggers triggers = QueryTriggers::Collide);
  static bool Linecast(Vec3 start, Vec3 end, int layerMask = kDefaultRaycastLayers,
                       QueryTriggers triggers = QueryTriggers::Collide);
};

}  // namespace hl
