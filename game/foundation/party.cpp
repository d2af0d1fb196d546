/*
 * Resolves a role to a live, active member afresh on each call and keeps no pointer, so strikes,
 * position queries and shared falls pass over an absent companion.
 */
#include "game/foundation/party.h"

#include "engine/core/game_object.h"
#include "game/foundation/user_data.h"

namespace game {

PartyMember* PartyMember::In(Party::Member role) {
  for (PartyMember* member : Live()) {
    if (member->role_ == role && member->component().gameObject().activeInHierarchy()) return member;
  }
  return nullptr;
}

bool Party::PositionOf(Member member, hl::Vec3& position) {
  PartyMember* found = PartyMember::In(member);
  if (!found) return false;
  position = found->component().transform().position();
  return true;
}

void Party::Strike(Member member, float power) {
  if (PartyMember* found = PartyMember::In(member)) found->AttackedByEnemy(power);
}

bool Party::Joined(Member member) { return member != Member::Elina || UserData::IsUnlockElina() == 1; }

void Party::FallTogether(PartyMember& first) {
  first.Die();
  for (const Member member : {Member::Hero, Member::Edward, Member::Elina}) {
    // Skipping the first member's role keeps it from dying twice; when Edward falls first, Hero
    // follows, then Elina if she has joined.
    if (member == first.role() || !Joined(member)) continue;
    if (PartyMember* other = PartyMember::In(member)) other->Die();
  }
}

}  // namespace game
