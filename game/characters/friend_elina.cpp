/*
 * Supplies what differs for Elina, whose place in the game depends on saved progress. Each
 * activation either switches her off again or puts her at the house or at the player's point and
 * runs the shared start-up; she acts only once she has been unlocked. She stands at the hero's
 * right and leaves alone what the hero or Edward has claimed.
 */
#include "game/characters/friend_elina.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/characters/player.h"
#include "game/foundation/user_data.h"
#include "game/resources/the_chicken.h"
#include "game/resources/the_tree.h"

namespace game {
namespace {

constexpr int kSecondIsland = 2;
constexpr float kApartFromEdward = 1.f;

}  // namespace

void FriendElina::Fields(hl::FieldVisitor& f) {
  SharedFields(f);
  f.Field("housePoint", housePoint);
  f.Field("playerPoint", playerPoint);
  f.Field("friendEdward", friendEdward);
  f.Field("lastIslandLock", lastIslandLock);
}

void FriendElina::OnEnable() {
  if (UserData::GetValueKey("IslandLock_{0}", kSecondIsland) == 0) {
    gameObject().SetActive(false);
    return;
  }
  if (UserData::IsUnlockElina() == 1) {
    transform().SetPosition(playerPoint);
    if (hl::GameObject* model = Model()) model->transform().SetLocalEulerAngles(hl::Vec3{0.f});
    ShowLastIslandLock();
  } else {
    transform().SetPosition(housePoint);
  }
  // Read after the placement above, so it holds the point chosen for this activation and not where
  // she stood before.
  firstPoint = transform().position();
  StartUp();
}

void FriendElina::ShowLastIslandLock() {
  if (hl::GameObject* lock = lastIslandLock.get()) lock->SetActive(true);
}

// Update asks this again on each frame, so she starts following once the unlock reads 1, without
// being activated again.
bool FriendElina::Joined() const { return UserData::IsUnlockElina() == 1; }

hl::GameObject* FriendElina::SidePoint(const Player& hero) const { return hero.rightPoint.get(); }

bool FriendElina::Passes(const TheTree& plant) const { return plant.IsPlayerFocus || plant.IsEdwardFocus; }

bool FriendElina::Passes(const TheChicken& animal) const { return animal.IsPlayerFocus || animal.IsEdwardFocus; }

void FriendElina::AfterStep() {
  const hl::GameObject* edward = friendEdward.get();
  if (!edward) return;
  // Within 1 unit of Edward she drifts along z at 1 unit a second, 0.02 units in a 0.02 s frame,
  // so the two do not stay on one spot.
  if (glm::distance(transform().position(), edward->transform().position()) < kApartFromEdward) {
    transform().Translate(hl::Vec3{0.f, 0.f, 1.f} * hl::Time::deltaTime());
  }
}

int FriendElina::HPLevelNow() const { return UserData::HPLevel_Elina(); }
int FriendElina::AttackLevelNow() const { return UserData::AttackPowerLevel_Elina(); }
int FriendElina::DefenceLevelNow() const { return UserData::DefencePowerLevel_Elina(); }
hl::Event<int>& FriendElina::HPLevelEvent() const { return UserData::OnUpdateHPLevel_Elina(); }
hl::Event<int>& FriendElina::AttackLevelEvent() const { return UserData::OnUpdateAttackPowerLevel_Elina(); }
hl::Event<int>& FriendElina::DefenceLevelEvent() const { return UserData::OnUpdateDefencePowerLevel_Elina(); }

}  // namespace game
