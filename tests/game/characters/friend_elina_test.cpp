/*
 * Follows Elina, the second companion, from a locked island to a full member of the party. Each
 * case builds a HeroRig with Edward and Elina in it, sets the saved progress in UserData, opens
 * her island where needed and steps frames while reading her state, position and HP. The saved
 * flag has to be set before the island opens when she is meant to have joined, because her
 * activation decides where she stands. Edward and the hero are checked beside her, since the three
 * share targets, healing and defeat.
 */
#include <doctest/doctest.h>

#include "engine/log/debug.h"
#include "game/characters/friend_elina.h"
#include "game/foundation/companion_link.h"
#include "game/foundation/user_data.h"
#include "game/resources/the_chicken.h"
#include "game/resources/the_tree.h"
#include "tests/game/characters/friend_rig.h"

using friend_test::EdwardOf;
using friend_test::ElinaOf;
using friend_test::Join;
using friend_test::ObjectAt;
using friend_test::OpenSecondIsland;
using friend_test::Placed;
using game::CompanionLink;
using game::CompanionState;
using game::FriendElina;
using game::ItemType;
using game::Player;
using game::UserData;
using hero_test::HeroOptions;
using hero_test::HeroRig;

namespace {

// From the hero's start at the origin the house is sqrt(49 + 49) = 9.9 away, and the joined place
// about 4.2. Being that far apart, the two show by position alone which one she was given.
constexpr hl::Vec3 kHouse{7, 0, 7};
constexpr hl::Vec3 kJoined{-3, 0, -3};

// The comma is added only when something follows, as a trailing one would break the JSON list.
HeroOptions Party(const std::string& more = "") {
  return HeroOptions().Extra(
      Join({friend_test::Edward({-2, 0, 0}), friend_test::Elina(kHouse, kJoined)}) + (more.empty() ? "" : ",\n" + more));
}

}  // namespace

TEST_CASE("with the second island locked Elina's object switches itself off and the party is two") {
  HeroRig rig(Party());
  // She is switched on by hand while the island is still locked, so the next frame has to switch
  // her off again and leave no link behind.
  ObjectAt(rig, "Elina")->SetActive(true);
  rig.scene.Step();
  CHECK_FALSE(ObjectAt(rig, "Elina")->activeSelf());
  CHECK(CompanionLink::Of(CompanionLink::Who::Elina) == nullptr);
  CHECK(CompanionLink::Of(CompanionLink::Who::Edward) != nullptr);
}

TEST_CASE("once her island is open Elina waits at her house, eats with the party, and meeting her plays her story") {
  HeroRig rig(Party());
  FriendElina& elina = OpenSecondIsland(rig);
  rig.scene.Step();
  CHECK(CompanionLink::Of(CompanionLink::Who::Elina) == &elina);
  CHECK(glm::distance(elina.transform().position(), kHouse) < 1e-4f);
  CHECK(elina.firstPoint == kHouse);
  CHECK(elina.DefaultHP == 100.f);

  // The hero is 9.9 away: she neither follows nor acts.
  rig.Seconds(2.f);
  CHECK(glm::distance(elina.transform().position(), kHouse) < 1e-4f);
  CHECK(elina.friendState == CompanionState::Idle);

  elina.HP = 50.f;
  rig.manager->InvokeUseFood(ItemType::Apple);
  // One apple gives 2 HP.
  CHECK(elina.HP == 52.f);
  // Switched off and on again (the island group at sea and back), she still heals once.
  ObjectAt(rig, "Elina")->SetActive(false);
  // If switching on added a second listener without the first being dropped, this apple would heal
  // twice and give 56.
  ObjectAt(rig, "Elina")->SetActive(true);
  rig.manager->InvokeUseFood(ItemType::Apple);
  CHECK(elina.HP == 54.f);

  UserData::SetStoryIndex(2);
  rig.Drag({0, 0, 0}, {1, 0, 1});
  // Stops at the first frame that shows the story, with 120 frames as the limit. If it doesn't
  // come, the check below fails and the loop still ends.
  for (int frame = 0; frame < 120 && !rig.manager->IsShowStory; ++frame) rig.scene.Step();
  CHECK(rig.manager->requestedStory() == game::StoryType::Elina);
  CHECK(glm::distance(rig.HeroAt(), kHouse) < 5.f);
  rig.Lift();
  // The lock stays hidden while the story is open; closing the story both saves the unlock and
  // shows it.
  CHECK_FALSE(ObjectAt(rig, "LastLock")->activeSelf());
  rig.manager->CloseStory();
  CHECK(UserData::IsUnlockElina() == 1);
  CHECK(ObjectAt(rig, "LastLock")->activeSelf());

  // Joined, she comes with the hero as he walks back.
  rig.Drag({0, 0, 0}, {-1, 0, -1});
  // The state may last only some of the frames, so it is sampled after each step and remembered.
  bool ranAfter = false;
  for (int frame = 0; frame < 60; ++frame) {
    rig.scene.Step();
    ranAfter = ranAfter || elina.friendState == CompanionState::FocusPlayer;
  }
  rig.Lift();
  rig.Seconds(3.f);
  CHECK(ranAfter);
  CHECK(glm::distance(elina.transform().position(), kHouse) > 3.f);
  // Together with the line above, this shows that she left the house and caught up: more than 3
  // from where she stood, and no more than 4 from the hero.
  CHECK(glm::distance(elina.transform().position(), rig.HeroAt()) <= 4.f);
}

TEST_CASE("a joined Elina stands at her place at every activation and fights at the hero's right") {
  // The Enemy component is disabled, so the dummy doesn't act by itself, yet it can still be hit,
  // as the drop below 1000 shows.
  HeroRig rig(Party(R"({"name": "Dummy", "template": "Prefabs/Island/Enemy", "transform": {"position": [0, 0, 1.2]},
    "components": [{"type": "Enemy", "fields": {"enabled": false, "HP": 1000, "DefaultHP": 1000}}]})"));
  // Set before the island opens, so that her activation puts her at kJoined and not at the house.
  UserData::SetIsUnlockElina(1);
  FriendElina& elina = OpenSecondIsland(rig);
  CHECK(glm::distance(elina.transform().position(), kJoined) < 1e-4f);
  CHECK(ObjectAt(rig, "LastLock")->activeSelf());
  bool struck = false;
  const game::Enemy& enemy = *rig.scene.Find("Dummy")->GetComponent<game::Enemy>();
  for (int frame = 0; frame < 150; ++frame) {
    rig.scene.Step();
    struck = struck || elina.friendState == CompanionState::Attack;
  }
  CHECK(struck);
  CHECK(enemy.HP < 1000.f);
  // The two companions take opposite sides, Elina at rightPoint and Edward at leftPoint, each
  // within 1.5 of the point.
  CHECK(glm::distance(elina.transform().position(), rig.hero->rightPoint->transform().position()) < 1.5f);
  CHECK(glm::distance(EdwardOf(rig).transform().position(), rig.hero->leftPoint->transform().position()) < 1.5f);
}

TEST_CASE("Elina's search passes what Edward or the hero has taken") {
  struct Case {
    const char* templ;
    bool edward;
    bool hero;
  };
  // Each template runs three times: unmarked, marked by Edward and marked by the hero. Only the
  // unmarked one may be taken.
  for (const Case& c : {Case{"Prefabs/Island/TomatoPlant", false, false}, Case{"Prefabs/Island/TomatoPlant", true, false},
                        Case{"Prefabs/Island/TomatoPlant", false, true}, Case{"Prefabs/Animal/Chicken", false, false},
                        Case{"Prefabs/Animal/Chicken", true, false}, Case{"Prefabs/Animal/Chicken", false, true}}) {
    CAPTURE(c.templ);
    CAPTURE(c.edward);
    CAPTURE(c.hero);
    // Edward waits out of reach; Elina stands by the hero with the target 2 from her.
    HeroRig rig(HeroOptions().Extra(Join({friend_test::Edward({-3, 0, -3}), friend_test::Elina(kHouse, {2, 0, 0}),
                                          Placed(c.templ, "Target", {4, 0, 0})})));
    UserData::SetIsUnlockElina(1);
    hl::GameObject* target = rig.scene.Find("Target");
    // The target is either a plant or an animal, so just one of these two blocks applies. The
    // marks are set before the island opens, ahead of her first search.
    if (auto* plant = target->GetComponent<game::TheTree>()) {
      plant->IsEdwardFocus = c.edward;
      plant->IsPlayerFocus = c.hero;
    }
    if (auto* animal = target->GetComponent<game::TheChicken>()) {
      animal->IsEdwardFocus = c.edward;
      animal->IsPlayerFocus = c.hero;
      animal->idleRadius = 0.f;
    }
    FriendElina& elina = OpenSecondIsland(rig);
    // From here the target is over 10 away, so Edward can't take or mark it himself, which would
    // spoil the checks on IsEdwardFocus.
    EdwardOf(rig).transform().SetPosition({-1, 0, -9});
    rig.scene.Step();
    const bool free = !c.edward && !c.hero;
    // A single frame is enough for her to choose, so a marked target must leave her idle straight
    // away.
    CHECK((elina.friendState != CompanionState::Idle) == free);
    rig.Seconds(1.5f);
    if (auto* plant = target->GetComponent<game::TheTree>()) {
      CHECK(plant->isWaiting == free);
      // She marks nothing: the mark is Edward's.
      CHECK(plant->IsEdwardFocus == c.edward);
    } else {
      CHECK(target->GetComponent<game::TheChicken>()->wasDie() == free);
      CHECK(target->GetComponent<game::TheChicken>()->IsEdwardFocus == c.edward);
    }
  }
}

// She starts 0.5 from Edward along x and drifts along z only. The gap reaches 1 when z is sqrt(1 -
// 0.25) = 0.87, after about 0.87 seconds, and the drift ends there.
TEST_CASE("standing within 1 of Edward, Elina drifts along the world's forward axis at one unit a second") {
  HeroRig rig(HeroOptions().Extra(Join({friend_test::Edward({-1, 0, 0}), friend_test::Elina(kHouse, {-0.5f, 0, 0})})));
  UserData::SetIsUnlockElina(1);
  FriendElina& elina = OpenSecondIsland(rig);
  rig.Seconds(0.5f);
  CHECK(elina.transform().position().x == doctest::Approx(-0.5f));
  CHECK(elina.transform().position().z == doctest::Approx(0.5f).epsilon(0.04));
  rig.Seconds(2.f);
  const float apart = glm::distance(elina.transform().position(), EdwardOf(rig).transform().position());
  CHECK(apart >= 1.f);
  // A frame adds at most 1/60 to the gap, so she stops just past 1; continued drift would have
  // taken her to z 2.5 by now.
  CHECK(apart < 1.05f);
}

TEST_CASE("Elina's fall takes the hero and Edward with her; she stands up again at her place") {
  HeroRig rig(Party());
  UserData::SetIsUnlockElina(1);
  FriendElina& elina = OpenSecondIsland(rig);
  // The level is raised after she has been activated, so its effect is looked for when she stands
  // up again, with 120 HP in place of 100.
  UserData::SetHPLevel_Elina(3);
  rig.scene.Step();
  elina.transform().SetPosition({2, 0, 2});
  // 200 is more than her full HP, so one blow is enough, and the other two fall in the same call
  // with no frame in between.
  elina.AttackedByEnemy(200.f);
  CHECK(elina.friendState == CompanionState::Die);
  CHECK(EdwardOf(rig).friendState == CompanionState::Die);
  CHECK(rig.hero->_myState == Player::State::Die);
  rig.scene.Step();
  CHECK(rig.scene.Find("Elina_FBX_Ragdoll") != nullptr);
  rig.Seconds(3.5f);
  // She is already back at her place while still down. The next 0.55 seconds carry the total past
  // 4, and by then all three are up.
  CHECK(elina.friendState == CompanionState::Die);
  CHECK(glm::distance(elina.transform().position(), kJoined) < 1e-4f);
  rig.Seconds(0.55f);
  CHECK(elina.friendState != CompanionState::Die);
  CHECK(elina.HP == 120.f);
  CHECK(elina.DefaultHP == 120.f);
  CHECK(EdwardOf(rig).friendState != CompanionState::Die);
  CHECK(rig.hero->_myState == Player::State::Stand);
}

TEST_CASE("companions placed without their scene references say so once each, and the party plays on") {
  // The capture starts before the rig is built, so warnings given while the scene loads and starts
  // are counted too.
  hl::LogCapture log;
  HeroRig rig(HeroOptions().Extra(Join(
      {R"({"name": "Edward", "transform": {"position": [-2, 0, 0]}, "components": [{"type": "Friend"}]})",
       R"({"name": "Elina", "active": false, "transform": {"position": [2, 0, 0]},
           "components": [{"type": "FriendElina", "fields": {"playerPoint": [2, 0, 0]}}]})",
       friend_test::Dummy({0, 0, 1.2f})})));
  UserData::SetIsUnlockElina(1);
  FriendElina& elina = OpenSecondIsland(rig);
  game::Friend& edward = EdwardOf(rig);
  // Beside the hero's fight, without movers, models or bars.
  rig.Seconds(2.f);
  CHECK(rig.hero->_myState == Player::State::AttackEnemy);
  elina.gameObject().SetActive(false);
  // A second activation must not repeat the warning, which the count of 1 at the end confirms.
  elina.gameObject().SetActive(true);
  // The scene gives her no lastIslandLock, so this call has to get by without one.
  elina.ShowLastIslandLock();

  // This time the blow lands on Edward, and it brings down Elina and the hero just as hers did.
  edward.AttackedByEnemy(500.f);
  CHECK(elina.friendState == CompanionState::Die);
  CHECK(rig.hero->_myState == Player::State::Die);
  // The party is down for about 4 seconds, so this ends just after they rise.
  rig.Seconds(4.1f);
  // Up again, and back at the hero's side while he fights on.
  CHECK(edward.friendState == CompanionState::FocusEnemy);
  CHECK(elina.friendState == CompanionState::FocusEnemy);
  CHECK(edward.HP == 100.f);
  CHECK(glm::distance(elina.transform().position(), hl::Vec3{2, 0, 0}) < 1e-4f);

  // The whole list of absent references is one line per companion. Elina's has two more entries
  // than Edward's, friendEdward and lastIslandLock.
  CHECK(log.Count(hl::LogLevel::Warning, "Edward: Friend has no characterController, animator, fillSprite, "
                                         "healingEffectFriend in the scene; it plays on without") == 1);
  CHECK(log.Count(hl::LogLevel::Warning, "Elina: FriendElina has no characterController, animator, fillSprite, "
                                         "healingEffectFriend, friendEdward, lastIslandLock in the scene; it "
                                         "plays on without") == 1);
}
