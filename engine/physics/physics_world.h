#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/scene_system.h"
#include "engine/core/transform.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/spatial_grid.h"
#include "engine/physics/trigger_tracker.h"
#include "engine/physics/world_shape.h"

namespace hl {

class Collider;
class GameObject;
class Rigidbody;

// A solid collider that a moving shape reaches into.
struct Contact {
  Collider* collider = nullptr;
  Vec3 normal{0.f, 1.f, 0.f};
  float depth = 0.f;
};

// The first solid collider a moving shape touches on its way.
struct SweepContact {
  Collider* collider = nullptr;
  Vec3 normal{0.f, 1.f, 0.f};
  float distance = 0.f;
};

// The scene's physics: every enabled collider on an active object, filed in a uniform grid,
// the rigid bodies it steps and the trigger contacts it reports. Each frame, before Update:
// pending body moves, then body integration against solid colliders, then trigger callbacks.
// Shapes are re-filed lazily: the transforms of colliders (and their parents) report changes
// to the world's journal, and each query first re-files what moved since the last one, so a
// collider is always found where it is now at a cost that follows what moved.
// A collider whose shape holds a number that is not finite (a NaN position, an infinite scale)
// is left out of every query, contact and touch, with a log line, until it is whole again.
// Queries given a centre, radius, origin or direction that is not finite find nothing.
class PhysicsWorld final : public SceneSystem {
 public:
  static constexpr float kCellSize = 4.f;


  Vec3 gravity() const { return gravity_; }
  // Gravity that is not finite is refused with a log line.
  void SetGravity(Vec3 gravity);

  // Colliders touching the sphere, in collider creation order.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggers triggers);
  // Every collider the ray enters within `maxDistance`, nearest first; equal distances in creation order.
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                     QueryTriggers triggers);

  // Solid colliders that `shape` reaches into, in creation order, leaving out those on `owner`
  // and below it; `ignoreMovingBodies` leaves out colliders of non-kinematic bodies too.
  // Uses the shapes as filed by the last Sync. Fills `out`, so a caller asking again and again
  // reuses one list.
  void Contacts(const WorldShape& shape, const Transform& owner, bool ignoreMovingBodies, std::vector<Contact>& out);
  // The solid collider that the capsule `shape` first touches when moved `distance` along unit
  // `direction`, with the same exceptions as Contacts (moving bodies included); equal distances
  // go to the earlier-created collider. Uses the shapes as filed by the last Sync.
  std::optional<SweepContact> Sweep(const WorldShape& shape, const Transform& owner, Vec3 direction, float distance);
  // Re-files the colliders whose transforms or sizes changed since the last call, and wakes
  // sleeping bodies that something else moved.
  void Sync();
  // The solid colliders attached to `body`, in creation order.
  std::vector<Collider*> SolidCollidersOf(const Rigidbody& body);
  void SolidCollidersOf(const Rigidbody& body, std::vector<Collider*>& out);

  // Kept by the components themselves as they are enabled, resized and disabled.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void ShapeChanged(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

  void BeforeUpdate() override;

 private:
  struct Entry {
    Collider* collider = nullptr;
    std::uint64_t order = 0;
    WorldShape shape;
    Aabb bounds;
    Rigidbody* body = nullptr;
    // Where the attached body was looked up from: looked up again when these change.
    const Transform* parent = nullptr;
    const Transform* root = nullptr;
    std::uint64_t bodyEpoch = 0;
    std::uint32_t visit = 0;
    bool dirty = false;
    bool listedAsTrigger = false;
    // A character controller: moved by hand, so its touches count as a moving collider's.
    bool controller = false;
    // Its shape is not finite: kept out of the grid and the trigger list.
    bool broken = false;
    // The object's other colliders, a list threaded through the entries (slot + 1; 0 ends it).
    ObjectId object;
    std::uint32_t nextOnObject = 0;
  };

  void File(std::uint32_t slot);
  void RefreshMoved(GameObject& object);
  void RefileObject(const GameObject& object);
  void ListTrigger(std::uint32_t slot, bool listed);
  bool Accepts(const Entry& entry, int layerMask, QueryTriggers triggers) const;
  std::uint32_t NextVisit();
  void UpdateTriggers();

  Vec3 gravity_{0.f, -9.81f, 0.f};
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> freeSlots_;
  SpatialGrid grid_{kCellSize};
  std::vector<Rigidbody*> bodies_;
  TriggerTracker triggers_;
  TransformJournal journal_;
  std::vector<ObjectId> moved_;
  std::vector<std::uint32_t> resized_;
  std::vector<std::uint32_t> triggerSlots_;
  // The first collider entry (slot + 1) of each object, by the object's id index.
  std::vector<std::uint32_t> firstOnObject_;
  std::vector<GameObject*> subtree_;
  std::vector<GameObject*> bodyTree_;
  std::vector<std::pair<std::uint64_t, Contact>> foundContacts_;
  std::vector<Handle<Rigidbody>> stepping_;
  std::vector<TriggerTracker::Touch> touching_;
  std::uint64_t bodyEpoch_ = 1;
  std::uint64_t syncedBodyEpoch_ = 1;
  std::uint32_t visit_ = 0;
};

}  // namespace hl
