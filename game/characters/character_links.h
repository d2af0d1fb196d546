#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

// The companions implement this when they join the scene: Edward as `Friend`, Elina as
// `FriendElina`. Each registers itself for as long as it lives, so the hero, the enemies and the
// game manager find them without searching the scene every frame; until then the party is the
// hero alone.
class CompanionLink {
 public:
  enum class Who { Edward, Elina };

  explicit CompanionLink(Who who) : who_(who) { Live().push_back(this); }
  virtual ~CompanionLink() { std::erase(Live(), this); }
  CompanionLink(const CompanionLink&) = delete;
  CompanionLink& operator=(const CompanionLink&) = delete;

  // The first live companion of that name whose object is active, or null.
  static CompanionLink* Of(Who who) {
    for (CompanionLink* link : Live()) {
      if (link->who_ == who && link->component().gameObject().activeInHierarchy()) return link;
    }
    return nullptr;
  }

  // The companion's own component, for its object and position.
  virtual hl::Component& component() = 0;
  virtual void Die() = 0;
  virtual void AttackedByEnemy(float value) = 0;
  // Elina, when she joins: the lock of the last island appears.
  virtual void ShowLastIslandLock() {}

 private:
  static std::vector<CompanionLink*>& Live() {
    static std::vector<CompanionLink*> live;
    return live;
  }
  Who who_;
};

// The animals (chickens and pigs) implement this on the object that carries their collider.
class AnimalLink {
 public:
  virtual ~AnimalLink() = default;
  virtual bool wasDie() const = 0;
  virtual void SetIsPlayerFocus(bool focus) = 0;
  virtual void ShowAttackedEffect(bool byPlayer) = 0;
  virtual hl::Vec3 position() const = 0;
};

// The bag screen implements this on its object; the fireplace opens it for cooking.
class BagLink {
 public:
  virtual ~BagLink() = default;
  virtual void FirePlaceShowBag() = 0;
};

}  // namespace game
