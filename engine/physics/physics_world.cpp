/*
 * Keeps every enabled collider in a numbered slot with its world shape and bounds, files the
 * bounds in a grid, and answers overlap, ray, contact and sweep queries from it. Changes are only
 * noted when they happen, by the transforms' journal, the resized list and the body epoch; Sync
 * then files the affected colliders again. OverlapSphere and RaycastAll sync by themselves,
 * whereas Contacts and Sweep leave that to the caller. Once a frame BeforeUpdate moves the bodies
 * and then gathers the touching trigger pairs.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/physics/collider.h"
#include "engine/physics/finite.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_contact.h"
#include "engine/physics/shape_raycast.h"

namespace hl {
namespace {

// Grid boxes are a little larger than the shapes so rounding at cell borders never loses one.
constexpr float kGridMargin = 0.01f;

// Kinematic and disabled bodies count as fixed obstacles here.
bool MovingBody(const Rigidbody* body) { return body && !body->isKinematic() && body->isActiveAndEnabled(); }

}  // namespace

void PhysicsWorld::Add(Collider& collider) {
  if (collider.world_) return;
  std::uint32_t slot;
  // Slot numbers serve as keys in the grid and the lists, so a freed slot is reused and the others
  // never shift.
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
  // Wipes what the slot's previous collider left behind.
  entry = Entry{};
  entry.collider = &collider;
  entry.order = collider.creationOrder();
  entry.controller = collider.isController();
  entry.object = collider.gameObject().id();
  if (entry.object.index >= firstOnObject_.size()) firstOnObject_.resize(entry.object.index + 1, 0);
  entry.nextOnObject = firstOnObject_[entry.object.index];
  // Colliders of one object form a chain through their entries. Links hold slot + 1 so that 0 can
  // mean the end: slot 4 is stored as 5.
  firstOnObject_[entry.object.index] = slot + 1;
  File(slot);
}

void PhysicsWorld::Remove(Collider& collider) {
  if (collider.world_ != this) return;
  const std::uint32_t slot = collider.slot_;
  grid_.Remove(slot);
  // Must run before the entry is cleared, because the entry says whether the slot is listed.
  ListTrigger(slot, false);
  // Walks the links themselves rather than the entries, so removing the head of the chain needs no
  // case of its own.
  for (std::uint32_t* link = &firstOnObject_[entries_[slot].object.index]; *link;
       link = &entries_[*link - 1].nextOnObject) {
    if (*link == slot + 1) {
      *link = entries_[slot].nextOnObject;
      break;
    }
  }
  // The slot may still stand in resized_; the null collider makes Sync pass over it.
  entries_[slot] = Entry{};
  freeSlots_.push_back(slot);
  collider.world_ = nullptr;
  triggers_.Forget(collider);
}

// Only marks the collider; the new shape is worked out in the next Sync. The dirty flag keeps a
// slot from being listed twice when several sizes change in between.
void PhysicsWorld::ShapeChanged(Collider& collider) {
  if (collider.world_ != this) return;
  Entry& entry = entries_[collider.slot_];
  if (!entry.dirty) resized_.push_back(collider.slot_);
  entry.dirty = true;
}

void PhysicsWorld::Add(Rigidbody& body) {
  // Bodies stay sorted by creation order, which makes the order in which they are stepped
  // repeatable.
  const auto at = std::lower_bound(bodies_.begin(), bodies_.end(), &body, [](const Rigidbody* a, const Rigidbody* b) {
    return a->creationOrder() < b->creationOrder();
  });
  if (at != bodies_.end() && *at == &body) return;
  bodies_.insert(at, &body);
  // A new body may become the nearest one for colliders already filed, so the epoch makes Sync
  // look up their bodies again.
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

// Brings one entry up to date with its collider: shape, bounds, body, place in the grid and
// trigger listing.
void PhysicsWorld::File(std::uint32_t slot) {
  Entry& entry = entries_[slot];
  Transform& transform = entry.collider->transform();
  entry.shape = entry.collider->ComputeWorldShape();
  entry.bounds = entry.shape.bounds();
  const Transform* root = transform.root();
  // Finding the body climbs the hierarchy, so the last answer is kept while the epoch, the parent
  // and the root are the same.
  if (entry.bodyEpoch != bodyEpoch_ || entry.parent != transform.parent() || entry.root != root) {
    entry.body = entry.collider->attachedRigidbody();
    entry.parent = transform.parent();
    entry.root = root;
    entry.bodyEpoch = bodyEpoch_;
  }
  entry.dirty = false;
  // The grid files only finite boxes, and a collider's bounds carry every number of its shape.
  const bool broken = !grid_.Set(slot, entry.bounds.Expanded(kGridMargin));
  // Logs only when the state flips, so a broken collider that keeps moving does not fill the log.
  if (broken != entry.broken) {
    entry.broken = broken;
    if (broken) {
      Debug::LogWarning("Collider on \"" + entry.collider->gameObject().name() +
                        "\" has a place or size that is not a finite number; physics leaves it out until it has one");
    }
  }
  // A broken trigger is unlisted too, which keeps its bounds out of the grid query in
  // UpdateTriggers.
  ListTrigger(slot, entry.collider->isTrigger() && !broken);
  // The whole chain reports: moving a parent moves this collider.
  for (Transform* t = &transform; t; t = t->parent()) t->SetJournal(&journal_);
}

void PhysicsWorld::ListTrigger(std::uint32_t slot, bool listed) {
  Entry& entry = entries_[slot];
  if (entry.listedAsTrigger == listed) return;
  entry.listedAsTrigger = listed;
  if (listed) {
    triggerSlots_.push_back(slot);
  } else {
    triggerSlots_.erase(std::remove(triggerSlots_.begin(), triggerSlots_.end(), slot), triggerSlots_.end());
  }
}

void PhysicsWorld::RefileObject(const GameObject& object) {
  const ObjectId id = object.id();
  if (id.index >= firstOnObject_.size()) return;
  for (std::uint32_t link = firstOnObject_[id.index]; link; link = entries_[link - 1].nextOnObject) {
    Entry& entry = entries_[link - 1];
    // The chain is found by index alone; comparing the whole id skips entries of another object
    // that had the same index.
    if (entry.object != id) continue;
    File(link - 1);
    // Only a body with a collider on a support sleeps, so this reaches every sleeping body moved.
    if (entry.body && entry.body->IsSleeping()) entry.body->WakeUp();
  }
}

// Children move with their parent, so the whole subtree is filed again. The list grows while it is
// walked, hence the loop by index.
void PhysicsWorld::RefreshMoved(GameObject& moved) {
  subtree_.clear();
  subtree_.push_back(&moved);
  for (std::size_t i = 0; i < subtree_.size(); ++i) {
    RefileObject(*subtree_[i]);
    for (Transform* child : subtree_[i]->transform().children()) subtree_.push_back(&child->gameObject());
  }
}

void PhysicsWorld::Sync() {
  journal_.Drain(moved_);
  // Journals hold the ids of game objects only.
  for (const ObjectId id : moved_) {
    // An object can be destroyed between its move and this call; its id then resolves to nothing.
    if (Object* object = detail::ResolveObject(id)) RefreshMoved(static_cast<GameObject&>(*object));
  }
  for (const std::uint32_t slot : resized_) {
    // A slot already filed through a move above is no longer dirty and is not filed a second time.
    if (entries_[slot].collider && entries_[slot].dirty) File(slot);
  }
  resized_.clear();
  // The pass over all entries runs only when a body was added or removed since the last Sync.
  if (syncedBodyEpoch_ == bodyEpoch_) return;
  for (Entry& entry : entries_) {
    // Entries filed a moment ago already carry the current epoch.
    if (!entry.collider || entry.bodyEpoch == bodyEpoch_) continue;
    entry.body = entry.collider->attachedRigidbody();
    entry.bodyEpoch = bodyEpoch_;
  }
  syncedBodyEpoch_ = bodyEpoch_;
}

// Gives each query its own mark. A box can lie in several grid cells and be visited more than
// once; entries carrying the query's mark are skipped.
std::uint32_t PhysicsWorld::NextVisit() {
  // When the counter wraps to 0 the old marks are wiped, since they could otherwise match a new
  // query.
  if (++visit_ == 0) {
    for (Entry& entry : entries_) entry.visit = 0;
    visit_ = 1;
  }
  return visit_;
}

bool PhysicsWorld::Accepts(const Entry& entry, int layerMask, QueryTriggers triggers) const {
  if (triggers == QueryTriggers::Ignore && entry.collider->isTrigger()) return false;
  const int layer = entry.collider->gameObject().layer();
  // Layer 3 needs bit 8 in the mask. The range test comes first because shifting a 32-bit value by
  // a negative count or by 32 and more is undefined.
  return layer >= 0 && layer < 32 && (static_cast<unsigned>(layerMask) & (1u << layer)) != 0;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
  if (!IsFinite(gravity)) {
    Debug::LogWarning("Physics gravity that is not a finite number was refused; it stays as it was");
    return;
  }
  gravity_ = gravity;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, int layerMask, QueryTriggers triggers) {
  if (!IsFinite(center) || !IsFinite(radius) || radius < 0.f) {
    Debug::LogWarning("OverlapSphere needs a finite centre and a finite radius of 0 or more; it found nothing");
    return {};
  }
  Sync();
  const WorldShape probe = WorldShape::Sphere(center, radius);
  const Aabb box = probe.bounds();
  const std::uint32_t visit = NextVisit();
  std::vector<const Entry*> found;
  grid_.VisitBox(box, [&](std::uint32_t slot) {
    Entry& entry = entries_[slot];
    if (entry.visit == visit) return;
    entry.visit = visit;
    // The grid hands over whatever shares a cell, so the cheap bounds test goes before the exact
    // shape test.
    if (!entry.bounds.Overlaps(box) || !Accepts(entry, layerMask, triggers)) return;
    if (ShapesOverlap(probe, entry.shape)) found.push_back(&entry);
  });
  // Visiting order depends on the grid; sorting gives callers the creation order.
  std::sort(found.begin(), found.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
  std::vector<Collider*> colliders;
  colliders.reserve(found.size());
  for (const Entry* entry : found) colliders.push_back(entry->collider);
  return colliders;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                                 QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  // The negated comparison refuses a NaN length as well as a negative one, yet lets infinity
  // through.
  if (!IsFinite(origin) || !IsFinite(direction) || !(maxDistance >= 0.f)) {
    Debug::LogWarning("A ray needs a finite origin and direction and a length of 0 or more; it found nothing");
    return hits;
  }
  // A ray without a direction meets nothing.
  const Vec3 unit = SafeNormalize(direction, Vec3(0.f));
  if (unit == Vec3(0.f)) return hits;
  Sync();
  const std::uint32_t visit = NextVisit();
  std::vector<std::pair<std::uint64_t, RaycastHit>> found;
  grid_.VisitRay(origin, unit, maxDistance, [&](std::uint32_t slot) {
    Entry& entry = entries_[slot];
    if (entry.visit == visit) return;
    entry.visit = visit;
    if (!Accepts(entry, layerMask, triggers)) return;
    // With a unit direction the hit distance is in world units and can be compared with
    // maxDistance.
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

// Lists the solid colliders that the shape penetrates, in creation order. Run Sync first if
// anything moved. Colliders on the owner or below it are left out, so a mover does not collide
// with itself.
void PhysicsWorld::Contacts(const WorldShape& shape, const Transform& owner, bool ignoreMovingBodies,
                            std::vector<Contact>& out) {
  out.clear();
  const Aabb box = shape.bounds();
  // Finite bounds are enough here: a NaN left inside a shape gives NaN depths, which no caller takes.
  if (!IsFinite(box.min) || !IsFinite(box.max)) return;
  const std::uint32_t visit = NextVisit();
  // A member buffer reused between calls saves an allocation for each contact pass.
  std::vector<std::pair<std::uint64_t, Contact>>& found = foundContacts_;
  found.clear();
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
  for (const auto& [order, contact] : found) out.push_back(contact);
}

// Finds the first solid collider met along the direction, or nothing. Like Contacts, it relies on
// an earlier Sync and passes over the owner's own colliders.
std::optional<SweepContact> PhysicsWorld::Sweep(const WorldShape& shape, const Transform& owner, Vec3 direction,
                                                float distance) {
  std::optional<SweepContact> first;
  const Aabb box = shape.bounds();
  if (!shape.finite(box) || !IsFinite(direction) || !(distance > 0.f)) return first;
  const std::uint32_t visit = NextVisit();
  std::uint64_t firstOrder = 0;
  grid_.VisitSweep(box, direction, distance, [&](std::uint32_t slot) {
    Entry& entry = entries_[slot];
    if (entry.visit == visit) return;
    entry.visit = visit;
    if (entry.collider->isTrigger() || entry.collider->transform().IsChildOf(owner)) return;
    // Once something is hit, later candidates are swept only as far as that hit.
    const float reach = first ? first->distance : distance;
    const std::optional<SweepHit> hit = SweepCapsule(shape, direction, reach, entry.shape);
    // Equal distances go to the collider created first, so the result does not depend on the order
    // of the grid visit.
    if (!hit || (first && (hit->distance > first->distance ||
                           (hit->distance == first->distance && entry.order > firstOrder)))) {
      return;
    }
    first = SweepContact{entry.collider, hit->normal, hit->distance};
    firstOrder = entry.order;
  });
  return first;
}

std::vector<Collider*> PhysicsWorld::SolidCollidersOf(const Rigidbody& body) {
  std::vector<Collider*> colliders;
  SolidCollidersOf(body, colliders);
  return colliders;
}

void PhysicsWorld::SolidCollidersOf(const Rigidbody& body, std::vector<Collider*>& colliders) {
  // A body's colliders sit on its object and below it, up to the next body down; the world's
  // own lists of each object's colliders hold them.
  colliders.clear();
  bodyTree_.clear();
  bodyTree_.push_back(&body.gameObject());
  for (std::size_t i = 0; i < bodyTree_.size(); ++i) {
    const ObjectId id = bodyTree_[i]->id();
    if (id.index < firstOnObject_.size()) {
      for (std::uint32_t link = firstOnObject_[id.index]; link; link = entries_[link - 1].nextOnObject) {
        const Entry& entry = entries_[link - 1];
        if (entry.object != id) continue;
        Collider* c = entry.collider;
        // The walk also goes down through nested bodies; this test drops the colliders that belong
        // to them.
        if (!c->isTrigger() && c->attachedRigidbody() == &body) colliders.push_back(c);
      }
    }
    for (const Transform* child : bodyTree_[i]->transform().children()) bodyTree_.push_back(&child->gameObject());
  }
  // Chains run from the newest entry to the oldest and the walk goes level by level, so creation
  // order has to be restored.
  std::sort(colliders.begin(), colliders.end(),
            [](const Collider* a, const Collider* b) { return a->creationOrder() < b->creationOrder(); });
}

void PhysicsWorld::BeforeUpdate() {
  // Snapshots: a body's step never adds or removes bodies, but stay safe against it.
  std::vector<Handle<Rigidbody>>& bodies = stepping_;
  // Handles turn false when their body is destroyed, so the loops below can skip it.
  bodies.assign(bodies_.begin(), bodies_.end());
  for (const Handle<Rigidbody>& body : bodies) {
    if (body) body->ApplyPendingMoves();
  }
  // Files the places set by the pending moves, so that the queries made while integrating see
  // them.
  Sync();
  for (const Handle<Rigidbody>& body : bodies) {
    if (body) body->Integrate(*this);
  }
  // Files where the bodies ended up before the trigger pairs are tested.
  Sync();
  UpdateTriggers();
}

void PhysicsWorld::UpdateTriggers() {
  // Every reported pair holds a trigger, so it is enough to look around each trigger.
  std::vector<TriggerTracker::Touch>& touching = touching_;
  touching.clear();
  for (const std::uint32_t slot : triggerSlots_) {
    const Entry& trigger = entries_[slot];
    const bool triggerMoves = trigger.body || trigger.controller;
    // A new mark for each trigger, because one collider may touch several of them.
    const std::uint32_t visit = NextVisit();
    grid_.VisitBox(trigger.bounds, [&](std::uint32_t other) {
      Entry& entry = entries_[other];
      if (other == slot || entry.visit == visit) return;
      entry.visit = visit;
      // Two sides that both lack a body and a controller make no pair.
      if (!triggerMoves && !entry.body && !entry.controller) return;
      if (&entry.collider->gameObject() == &trigger.collider->gameObject()) return;
      // Parts of one body do not trigger each other.
      if (trigger.body && trigger.body == entry.body) return;
      if (!entry.bounds.Overlaps(trigger.bounds) || !ShapesOverlap(trigger.shape, entry.shape)) return;
      // The older collider goes first, so two triggers that find each other give the same pair
      // twice: 3 and 7 both yield (3, 7).
      const bool triggerFirst = trigger.order < entry.order;
      touching.push_back(triggerFirst ? TriggerTracker::Touch{trigger.collider, entry.collider}
                                      : TriggerTracker::Touch{entry.collider, trigger.collider});
    });
  }
  std::sort(touching.begin(), touching.end(), [](const auto& a, const auto& b) {
    return std::make_pair(a.first->creationOrder(), a.second->creationOrder()) <
           std::make_pair(b.first->creationOrder(), b.second->creationOrder());
  });
  // std::unique drops only neighbouring duplicates, so it depends on the sort above.
  touching.erase(std::unique(touching.begin(), touching.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first && a.second == b.second; }),
                 touching.end());
  triggers_.Update(touching);
}

}  // namespace hl
