/*
 * Finds a party member afresh on each call, the hero through Player and the companions through
 * CompanionLink, so no pointer is kept here that could outlive its object.
 */
#include "game/combat/party.h"

#include "engine/core/game_object.h"
#include "game/characters/character_links.h"
#include "game/characters/player.h"

namespace game {

namespace {

// Any member but Edward maps to Elina, so callers must deal with Hero before they come here.
CompanionLink* CompanionOf(Party::Member member) {
  return CompanionLink::Of(member == Party::Member::Edward ? CompanionLink::Who::Edward : CompanionLink::Who::Elina);
}

}  // namespace

bool Party::PositionOf(Member member, hl::Vec3& position) {
  if (member == Member::Hero) {
    Player* hero = Player::Instance();
    if (!hero) return false;
    position = hero->transform().position();
    return true;
  }
  CompanionLink* companion = CompanionOf(member);
  if (!companion) return false;
  position = companion->component().transform().position();
  return true;
}

void Party::Strike(Member member, float power) {
  if (member == Member::Hero) {
    if (Player* hero = Player::Instance()) hero->AttackedByEnemy(power);
    return;
  }
  if (CompanionLink* companion = CompanionOf(member)) companion->AttackedByEnemy(power);
}

}  // namespace game
