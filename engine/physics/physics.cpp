/*
 * Static entry points that pass each query on to the PhysicsWorld of the current scene and give an
 * empty answer when there is no scene. The single-hit queries are built on RaycastAll: Linecast
 * turns its segment into a ray with a length, and Raycast takes the first entry of the sorted
 * list.
 */
#include "engine/physics/physics.h"

#include "engine/core/scene.h"
#include "engine/physics/finite.h"
#include "engine/physics/physics_world.h"

namespace hl {
namespace {

// Without a scene there is nothing to find.
PhysicsWorld* CurrentWorld() {
  Scene* scene = Scene::TryCurrent();
  return scene ? &scene->System<PhysicsWorld>() : nullptr;
}

}  // namespace

Vec3 Physics::gravity() {
  PhysicsWorld* world = CurrentWorld();
  // Without a scene this reports a fixed default.
  return world ? world->gravity() : Vec3(0.f, -9.81f, 0.f);
}

void Physics::SetGravity(Vec3 gravity) {
  // Without a scene the value is dropped, not kept for the next one.
  if (PhysicsWorld* world = CurrentWorld()) world->SetGravity(gravity);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggers triggers) {
  PhysicsWorld* world = CurrentWorld();
  return world ? world->OverlapSphere(center, radius, layerMask, triggers) : std::vector<Collider*>{};
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                            QueryTriggers triggers) {
  PhysicsWorld* world = CurrentWorld();
  return world ? world->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggers triggers) {
  return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
  // Gathers and sorts every hit even when one is wanted, so the cost grows with the number of
  // colliders along the ray.
  const std::vector<RaycastHit> hits = RaycastAll(origin, direction, maxDistance, layerMask, triggers);
  // On a miss the caller's hit keeps its old contents.
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggers triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(Vec3 start, Vec3 end, RaycastHit& hit, int layerMask, QueryTriggers triggers) {
  // Halves first: the span between two far-apart finite points may itself exceed float range.
  const Vec3 half = end * 0.5f - start * 0.5f;
  // Coinciding ends give no direction. Ends that are not finite do not stop here; RaycastAll
  // refuses them with a log line.
  if (half == Vec3(0.f)) return false;
  // The world scales the direction to unit length, so passing the half is enough; the length is
  // doubled back. From x = 0 to x = 4 the half is 2 and the ray length 4.
  return Raycast(start, half, hit, 2.f * SafeLength(half), layerMask, triggers);
}

bool Physics::Linecast(Vec3 start, Vec3 end, int layerMask, QueryTriggers triggers) {
  RaycastHit hit;
  return Linecast(start, end, hit, layerMask, triggers);
}

}  // namespace hl
