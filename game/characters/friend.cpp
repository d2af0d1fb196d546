/*
 * Supplies Edward's answers to what the shared companion code asks: where to stand, which harvest
 * to leave alone, and which saved levels and level events are his. He passes over what the hero
 * has claimed and flags what he takes himself. Start records the spot he stands on and then runs
 * the shared start-up.
 */
#include "game/characters/friend.h"

#include "engine/core/game_object.h"
#include "game/characters/player.h"
#include "game/foundation/user_data.h"
#include "game/resources/the_chicken.h"
#include "game/resources/the_tree.h"

namespace game {

void Friend::Fields(hl::FieldVisitor& fields) { SharedFields(fields); }

void Friend::Start() {
  // Taken before anything moves him, since RevivePoint brings him back to this spot.
  firstPoint = transform().position();
  StartUp();
}

hl::GameObject* Friend::SidePoint(const Player& hero) const { return hero.leftPoint.get(); }

bool Friend::Passes(const TheTree& plant) const { return plant.IsPlayerFocus; }

bool Friend::Passes(const TheChicken& animal) const { return animal.IsPlayerFocus; }

void Friend::MarkTaken(TheTree& plant) { plant.IsEdwardFocus = true; }

void Friend::MarkTaken(TheChicken& animal) { animal.IsEdwardFocus = true; }

int Friend::HPLevelNow() const { return UserData::HPLevel_Friend(); }
int Friend::AttackLevelNow() const { return UserData::AttackPowerLevel_Friend(); }
int Friend::DefenceLevelNow() const { return UserData::DefencePowerLevel_Friend(); }
hl::Event<int>& Friend::HPLevelEvent() const { return UserData::OnUpdateHPLevel_Friend(); }
hl::Event<int>& Friend::AttackLevelEvent() const { return UserData::OnUpdateAttackPowerLevel_Friend(); }
hl::Event<int>& Friend::DefenceLevelEvent() const { return UserData::OnUpdateDefencePowerLevel_Friend(); }

}  // namespace game
