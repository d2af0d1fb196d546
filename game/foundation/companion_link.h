#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/foundation/party.h"

namespace game {

// The companions implement this when they join the party: Edward as `Friend`, Elina as
// `FriendElina`. Each registers itself for as long as it lives, so the hero, the enemies and the
// game manager find them without searching the scene every frame; until then the party is the
// hero alone.
class CompanionLink : public PartyMember {
 public:
  enum class Who { Edward, Elina };

  explicit CompanionLink(Who who)
      : PartyMember(who == Who::Edward ? Party::Member::Edward : Party::Member::Elina), who_(who) {
    Live().push_back(this);
  }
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

  // Elina, when she joins: the lock of the last island appears.
  virtual void ShowLastIslandLock() {}

 private:
  static std::vector<CompanionLink*>& Live() {
    static std::vector<CompanionLink*> live;
    return live;
  }
  Who who_;
};

}  // namespace game
