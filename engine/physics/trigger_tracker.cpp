/*
 * Merges this frame's sorted list of touching pairs with last frame's and turns the differences
 * into enter, stay and exit hooks. Update works out all events and swaps in the new list before it
 * runs a hook, so a hook that ends a pair through Forget changes a list nobody is walking. Each
 * pair records which of its sides has had its enter, and an exit goes only to such a side. The
 * merge and the binary search in Find both rest on the order by creation.
 */
#include "engine/physics/trigger_tracker.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace hl {
namespace {

void CallOn(GameObject& object, Collider& other, TriggerHook hook) {
  if (!object.activeInHierarchy()) return;
  // A snapshot of handles: a hook may add, remove or destroy components. Most objects have
  // a few, which fit on the stack.
  constexpr std::size_t kFew = 8;
  Handle<Component> few[kFew];
  std::vector<Handle<Component>> many;
  std::size_t count = 0;
  for (const auto& c : object.components()) {
    if (c->destroyed()) continue;
    if (count < kFew) {
      few[count] = c.get();
    } else {
      // The ninth component moves the eight on the stack into the vector, which from then on holds
      // them all in order.
      if (many.empty()) many.assign(few, few + kFew);
      many.emplace_back(c.get());
    }
    ++count;
  }
  const Handle<Component>* receivers = many.empty() ? few : many.data();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = receivers[i].get();
    // An earlier hook in this loop may have ended this component or switched the object off, so
    // both are checked before each call.
    if (!c || !object.activeInHierarchy()) continue;
    switch (hook) {
      case TriggerHook::Enter: c->OnTriggerEnter(other); break;
      case TriggerHook::Stay: c->OnTriggerStay(other); break;
      case TriggerHook::Exit: c->OnTriggerExit(other); break;
    }
  }
}

void Deliver(Collider& self, Collider& other, TriggerHook hook) {
  Handle<GameObject> bodyObject;
  // The body's object is noted only when it is not the collider's own, or its components would get
  // the hook twice.
  if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &self.gameObject()) {
    bodyObject = &body->gameObject();
  }
  // Both handles are taken before the first round of hooks, which may destroy either object; the
  // second round needs both still there.
  Handle<Collider> otherHandle(&other);
  CallOn(self.gameObject(), other, hook);
  if (bodyObject && otherHandle) CallOn(*bodyObject, other, hook);
}

bool Present(const Handle<Collider>& collider) {
  return collider && collider->gameObject().activeInHierarchy();
}

}  // namespace

TriggerTracker::Pair* TriggerTracker::Find(std::uint64_t first, std::uint64_t second) {
  const auto found = std::lower_bound(pairs_.begin(), pairs_.end(), std::make_pair(first, second),
                                      [](const Pair& p, const std::pair<std::uint64_t, std::uint64_t>& key) {
                                        return std::make_pair(p.first, p.second) < key;
                                      });
  if (found == pairs_.end() || found->first != first || found->second != second) return nullptr;
  return &*found;
}

void TriggerTracker::Update(const std::vector<Touch>& touching) {
  std::vector<Pair>& next = spare_;
  next.clear();
  next.reserve(touching.size());
  std::vector<Event> events;
  std::size_t old = 0;
  auto key = [](const Pair& p) { return std::make_pair(p.first, p.second); };
  // With old pairs (1,2), (1,5) and new pairs (1,5), (3,4): (1,2) sorts before (1,5) and exits,
  // (1,5) stays and keeps its flags, (3,4) enters.
  for (const Touch& touch : touching) {
    Pair pair{touch.first->creationOrder(), touch.second->creationOrder(), touch.first, touch.second, false, false};
    while (old < pairs_.size() && key(pairs_[old]) < key(pair)) events.push_back({TriggerHook::Exit, pairs_[old++]});
    if (old < pairs_.size() && key(pairs_[old]) == key(pair)) {
      pair.aEntered = pairs_[old].aEntered;
      pair.bEntered = pairs_[old].bEntered;
      ++old;
      events.push_back({TriggerHook::Stay, pair});
    } else {
      events.push_back({TriggerHook::Enter, pair});
    }
    next.push_back(pair);
  }
  while (old < pairs_.size()) events.push_back({TriggerHook::Exit, pairs_[old++]});
  // Swapped before the hooks run, because DeliverEnterOrStay and Forget look pairs up in pairs_.
  pairs_.swap(next);

  for (const Event& event : events) {
    if (event.kind != TriggerHook::Exit) {
      DeliverEnterOrStay(event);
      continue;
    }
    // Both sides are still in the world (leaving it goes through Forget), they just stopped touching.
    if (event.pair.aEntered && Present(event.pair.a) && event.pair.b) Deliver(*event.pair.a, *event.pair.b, TriggerHook::Exit);
    if (event.pair.bEntered && Present(event.pair.b) && event.pair.a) Deliver(*event.pair.b, *event.pair.a, TriggerHook::Exit);
  }
}

void TriggerTracker::DeliverEnterOrStay(const Event& event) {
  // Looked up afresh before each side: an earlier hook may have ended the pair.
  for (int side = 0; side < 2; ++side) {
    Pair* pair = Find(event.pair.first, event.pair.second);
    if (!pair || !Present(pair->a) || !Present(pair->b)) return;
    bool& entered = side == 0 ? pair->aEntered : pair->bEntered;
    Collider& self = side == 0 ? *pair->a : *pair->b;
    Collider& other = side == 0 ? *pair->b : *pair->a;
    // The side's own flag decides, not the event's kind, so a side that was passed over before
    // gets its enter first. The flag is set before the hook runs: if the hook removes the other
    // collider, Forget then sees that this side is owed an exit.
    const TriggerHook hook = entered ? TriggerHook::Stay : TriggerHook::Enter;
    entered = true;
    Deliver(self, other, hook);
  }
}

void TriggerTracker::Forget(Collider& gone) {
  const std::uint64_t order = gone.creationOrder();
  std::vector<Pair> ended;
  auto touches = [&](const Pair& p) { return p.first == order || p.second == order; };
  for (const Pair& p : pairs_) {
    if (touches(p)) ended.push_back(p);
  }
  // The ended pairs are copied out and erased before any hook runs, so a nested Forget cannot send
  // the same exit again.
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), touches), pairs_.end());
  for (const Pair& p : ended) {
    const bool goneIsA = p.first == order;
    const Handle<Collider>& partner = goneIsA ? p.b : p.a;
    const bool partnerEntered = goneIsA ? p.bEntered : p.aEntered;
    if (partnerEntered && Present(partner)) Deliver(*partner, gone, TriggerHook::Exit);
  }
}

}  // namespace hl
