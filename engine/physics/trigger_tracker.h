#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"

namespace hl {

class Collider;

enum class TriggerHook { Enter, Stay, Exit };

// Remembers which collider pairs touch and calls the trigger hooks on both sides:
// OnTriggerEnter on the first frame of a touch, OnTriggerStay on every later frame,
// OnTriggerExit when it ends. Each side's hooks go to every component of the collider's
// object (and of its rigid body's object, when that is another one) while it is active.
class TriggerTracker {
 public:
  struct Touch {
    Collider* first;  // created before `second`
    Collider* second;
  };

  // `touching` holds this frame's pairs in creation order of (first, second), without repeats.
  // Hooks run pair by pair in that order, the earlier-created side first.
  void Update(const std::vector<Touch>& touching);
  // `gone` is leaving the world (disabled, deactivated or destroyed, also by a scene being
  // loaded over or torn down): partners that met it get their exit at once, while it still
  // exists; it gets none itself.
  void Forget(Collider& gone);

 private:
  struct Pair {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    Handle<Collider> a;
    Handle<Collider> b;
    bool aEntered = false;
    bool bEntered = false;
  };
  struct Event {
    TriggerHook kind;
    Pair pair;
  };

  Pair* Find(std::uint64_t first, std::uint64_t second);
  void DeliverEnterOrStay(const Event& event);

  std::vector<Pair> pairs_;  // sorted by (first, second)
  std::vector<Pair> spare_;  // last frame's list, kept for its room
};

}  // namespace hl
