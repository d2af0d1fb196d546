#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_contact.h"
#include "engine/physics/shape_raycast.h"

namespace hl {
namespace {

// Grid boxes are a little larger than the shapes so rounding at cell borders never loses one.
constexpr float kGridMargin = 0.01f;

std::uint64_t ChainRevision(const Transform& transform) {
  std::uint64_t latest = 0;
  for (const Transform* t = &transform; t; t = t->parent()) latest = std::max(latest, t->revision());
  return latest;
}

bool MovingBody(const Rigidbody* body) { return body && !body->isKinematic() && body->isActiveAndEnabled(); }

}  // namespace

void PhysicsWorld::Add(Collider& collider) {
  if (collider.world_) return;
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  collider.world_ = this;
  collider.slot_ = slot;
  Entry& entry = entries_[slot];
  entry = Entry{};
  entry.collider = &collider;
  entry.order = collider.creationOrder();
  File(slot);
}

void PhysicsWorld::Remove(Collider& collider) {
  if (collider.world_ != this) return;
  const std::uint32_t slot = collider.slot_;
  grid_.Remove(slot);
  entries_[slot] = Entry{};
  freeSlots_.push_back(slot);
  collider.world_ = nullptr;
  triggers_.Forget(collider);
}

void PhysicsWorld::ShapeChanged(Collider& collider) {
  if (collider.world_ != this) return;
  entries_[collider.slot_].dirty = true;
  dirty_ = true;
}

void PhysicsWorld::Add(Rigidbody& body) {
  const auto at = std::lower_bound(bodies_.begin(), bodies_.end(), &body, [](const Rigidbody* a, const Rigidbody* b) {
    return a->creationOrder() < b->creationOrder();
  });
  if (at != bodies_.end() && *at == &body) return;
  bodies_.insert(at, &body);
  ++bodyEpoch_;
}

void PhysicsWorld::Remove(Rigidbody& body) {
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &body), bodies_.end());
  // No entry may point at a body that can be deleted before the next Sync.
  for (Entry& entry : entries_) {
    if (entry.body == &body) entry.body = nullptr;
  }
  ++bodyEpoch_;
}

void PhysicsWorld::File(std::uint32_t slot) {
  Entry& entry = entries_[slot];
  entry.shape = entry.collider->ComputeWorldShape();
  entry.bounds = entry.shape.bounds();
  entry.body = entry.collider->attachedRigidbody();
  entry.syncedRevision = Transform::latestRevision();
  entry.bodyEpoch = bodyEpoch_;
  entry.dirty = false;
  grid_.Set(slot, entry.bounds.Expanded(kGridMargin));
}

void PhysicsWorld::Sync() {
  const std::uint64_t latest = Transform::latestRevision();
  if (latest == syncedRevision_ && !dirty_ && bodyEpoch_ == syncedBodyEpoch_) return;
  for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
    Entry& entry = entries_[slot];
    if (!entry.collider) continue;
    if (entry.dirty || ChainRevision(entry.collider->transform()) > entry.syncedRevision) {
      File(slot);
    } else if (entry.bodyEpoch != bodyEpoch_) {
      entry.body = entry.collider->attachedRigidbody();
      entry.bodyEpoch = bodyEpoch_;
    }
  }
  syncedRevision_ = latest;
  syncedBodyEpoch_ = bodyEpoch_;
  dirty_ = false;
}

std::uint32_t PhysicsWorld::NextVisit() {
  if (++visit_ == 0) {
    for (Entry& entry : entries_) entry.visit = 0;
    visit_ = 1;
  }
  return visit_;
}

bool PhysicsWorld::Accepts(const Entry& entry, int layerMask, QueryTriggers triggers) const {
  if (triggers == QueryTriggers::Ignore && entry.collider->isTrigger()) return false;
  const int layer = entry.collider->gameObject().layer();
  return layer >= 0 && layer < 32 && (static_cast<unsigned>(layerMask) & (1u << layer)) != 0;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggers triggers) {
  Sync();
  const WorldShape probe = WorldShape::Sphere(center, std::fabs(radius));
  const Aabb box = probe.bounds();
  const std::uint32_t visit = NextVisit();
  std::vector<const Entry*> found;
  grid_.VisitBox(box, [&](std::uint32_t slot) {
    Entry& entry = entries_[slot];
    if (entry.visit == visit) return;
    entry.visit = visit;
    if (!entry.bounds.Overlaps(box) || !Accepts(entry, layerMask, triggers)) return;
    if (ShapesOverlap(probe, entry.shape)) found.push_back(&entry);
  });
  std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
  std::vector<Collider*> colliders;
  colliders.reserve(found.size());
  for (const Entry* entry : found) colliders.push_back(entry->collider);
  return colliders;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                                 QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  const float length = glm::length(direction);
  if (!(length > 1e-12f) || !(maxDistance >= 0.f)) return hits;
  const Vec3 unit = direction / length;
  Sync();
  const std::uint32_t visit = NextVisit();
  std::vector<std::pair<std::uint64_t, RaycastHit>> found;
  grid_.VisitRay(origin, unit, maxDistance, [&](std::uint32_t slot) {
    Entry& entry = entries_[slot];
    if (entry.visit == visit) return;
    entry.visit = visit;
    if (!Accepts(entry, layerMask, triggers)) return;
    if (const std::optional<ShapeHit> hit = RaycastShape(entry.shape, origin, unit, maxDistance)) {
      found.push_back({entry.order, RaycastHit{entry.collider, origin + unit * hit->distance, hit->normal, hit->distance}});
    }
  });
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.second.distance != b.second.distance) return a.second.distance < b.second.distance;
    return a.first < b.first;
  });
  hits.reserve(found.size());
  for (const auto& [order, hit] : found) hits.push_back(hit);
  return hits;
}

std::vector<Contact> PhysicsWorld::Contacts(const WorldShape& shape, const Transform& owner, bool ignoreMovingBodies) {
  const Aabb box = shape.bounds();
  const std::uint32_t visit = NextVisit();
  std::vector<std::pair<std::uint64_t, Contact>> found;
  grid_.VisitBox(box, [&](std::uint32_t slot) {
    Entry& entry = entries_[slot];
    if (entry.visit == visit) return;
    entry.visit = visit;
    if (!entry.bounds.Overlaps(box) || entry.collider->isTrigger()) return;
    if (ignoreMovingBodies && MovingBody(entry.body)) return;
    if (entry.collider->transform().IsChildOf(owner)) return;
    if (const std::optional<Penetration> p = Penetrate(shape, entry.shape)) {
      found.push_back({entry.order, Contact{entry.collider, p->normal, p->depth}});
    }
  });
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Contact> contacts;
  contacts.reserve(found.size());
  for (const auto& [order, contact] : found) contacts.push_back(contact);
  return contacts;
}

std::vector<Collider*> PhysicsWorld::SolidCollidersOf(const Rigidbody& body) {
  std::vector<const Entry*> found;
  for (const Entry& entry : entries_) {
    if (entry.collider && entry.body == &body && !entry.collider->isTrigger()) found.push_back(&entry);
  }
  std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
  std::vector<Collider*> colliders;
  for (const Entry* entry : found) colliders.push_back(entry->collider);
  return colliders;
}

void PhysicsWorld::BeforeUpdate() {
  // Snapshots: a body's step never adds or removes bodies, but stay safe against it.
  const std::vector<Handle<Rigidbody>> bodies(bodies_.begin(), bodies_.end());
  for (const Handle<Rigidbody>& body : bodies) {
    if (body) body->ApplyPendingMoves();
  }
  Sync();
  for (const Handle<Rigidbody>& body : bodies) {
    if (body) body->Integrate(*this);
  }
  Sync();
  UpdateTriggers();
}

void PhysicsWorld::UpdateTriggers() {
  // Every reported pair holds a trigger, so it is enough to look around each trigger.
  std::vector<TriggerTracker::Touch> touching;
  for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
    const Entry& trigger = entries_[slot];
    if (!trigger.collider || !trigger.collider->isTrigger()) continue;
    const bool triggerMoves = trigger.body || trigger.collider->isController();
    const std::uint32_t visit = NextVisit();
    grid_.VisitBox(trigger.bounds, [&](std::uint32_t other) {
      Entry& entry = entries_[other];
      if (other == slot || entry.visit == visit) return;
      entry.visit = visit;
      if (!triggerMoves && !entry.body && !entry.collider->isController()) return;
      if (&entry.collider->gameObject() == &trigger.collider->gameObject()) return;
      if (trigger.body && trigger.body == entry.body) return;
      if (!entry.bounds.Overlaps(trigger.bounds) || !ShapesOverlap(trigger.shape, entry.shape)) return;
      const bool triggerFirst = trigger.order < entry.order;
      touching.push_back(triggerFirst ? TriggerTracker::Touch{trigger.collider, entry.collider}
                                      : TriggerTracker::Touch{entry.collider, trigger.collider});
    });
  }
  std::sort(touching.begin(), touching.end(), [](const auto& a, const auto& b) {
    return std::make_pair(a.first->creationOrder(), a.second->creationOrder()) <
           std::make_pair(b.first->creationOrder(), b.second->creationOrder());
  });
  touching.erase(std::unique(touching.begin(), touching.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first && a.second == b.second; }),
                 touching.end());
  triggers_.Update(touching);
}

}  // namespace hl
