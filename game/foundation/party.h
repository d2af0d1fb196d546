#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class PartyMember;

// The hero and his companions as the island's enemies, coins and products reach them: where
// each stands and how a strike lands on each. Each member joins for as long as it lives, so
// the ones who strike or fly to the party need not know the characters' classes; until a
// companion's component is in the scene, only the hero is there.
struct Party {
  enum class Member { Hero, Edward, Elina };

  Party() = delete;

  // False when the member is not in the scene; then `position` is left alone.
  static bool PositionOf(Member member, hl::Vec3& position);
  // A strike of `power`; nothing happens for a member who is not there.
  static void Strike(Member member, float power);
  // Whether the member goes with the party: Elina only once her story has closed.
  static bool Joined(Member member);
  // The party falls together: `first`, who has just dropped below 0 hit points, then every
  // other member there who has joined, in the party's order.
  static void FallTogether(PartyMember& first);
};

// What a character implements to stand in the party as one of its members.
class PartyMember {
 public:
  explicit PartyMember(Party::Member role) : role_(role) { Live().push_back(this); }
  virtual ~PartyMember() { std::erase(Live(), this); }
  PartyMember(const PartyMember&) = delete;
  PartyMember& operator=(const PartyMember&) = delete;

  // The first live member in that role whose object is active, or null.
  static PartyMember* In(Party::Member role);
  Party::Member role() const { return role_; }

  // The member's own component, for its object and position.
  virtual hl::Component& component() = 0;
  virtual void AttackedByEnemy(float value) = 0;
  // The member's fall; the revival follows by itself a few seconds later.
  virtual void Die() = 0;
  // Hit points over maximum hit points, as the member's bar and the bag show them.
  virtual float GetFillSpriteValue() const = 0;

 private:
  static std::vector<PartyMember*>& Live() {
    static std::vector<PartyMember*> live;
    return live;
  }
  Party::Member role_;
};

}  // namespace game
