/*
 * Plays a companion through short scenes on the hero's test island and checks how he follows,
 * fights, harvests, heals, falls and stands up again. A case composes scene text with the
 * friend_rig.h helpers, hands it to a HeroRig, steps that rig by frames or seconds, and reads the
 * companion's own fields. Saved levels, coins and harvest counts go through the static UserData,
 * so cases that need a value in place before the first frame build the rig with Unstarted() and
 * write the value before stepping. Blow timing is judged against the shared frame counter, where
 * multiples of 30 are the beat.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/characters/friend.h"
#include "game/foundation/user_data.h"
#include "game/resources/the_apple_tree.h"
#include "game/resources/the_chicken.h"
#include "game/resources/the_tree.h"
#include "tests/game/characters/friend_rig.h"

using friend_test::Dummy;
using friend_test::EdwardOf;
using friend_test::Join;
using friend_test::Placed;
using game::CompanionState;
using game::Friend;
using game::ItemType;
using game::Player;
using game::UserData;
using hero_test::HeroOptions;
using hero_test::HeroRig;

namespace {

// One blow seen on an enemy: the frame it landed in and how much it took.
struct Blow {
  // Read after the step, so frame % 30 == 0 means the blow landed on the beat.
  int frame;
  // HP lost over the whole frame, so two blows landing together are summed into one entry.
  float damage;
};

// Steps `frames` frames and lists the blows the enemy took.
std::vector<Blow> BlowsOver(HeroRig& rig, const game::Enemy& enemy, int frames) {
  std::vector<Blow> blows;
  for (int i = 0; i < frames; ++i) {
    const float before = enemy.HP;
    rig.scene.Step();
    // A frame with no loss adds no entry. When the hero's 7.5 and Edward's 12.5 land in the same
    // step, the list gets one Blow of 20.
    if (enemy.HP < before) blows.push_back({static_cast<int>(hl::Time::frameCount()), before - enemy.HP});
  }
  return blows;
}

// Reads the fill value from the bar's material, so a test sees what is drawn and not just the HP
// field. The path must lead to an active-scene object with a SpriteRenderer.
float Cutoff(HeroRig& rig, const char* bar) {
  return rig.scene.Find(bar)->GetComponent<hl::SpriteRenderer>()->material().GetFloat("_Cutoff");
}

}  // namespace

TEST_CASE("Edward runs after the hero once he is more than 4 away and settles within 2.5 of him") {
  HeroRig rig(HeroOptions().Extra(friend_test::Edward({-1.5f, 0, -1})));
  Friend& edward = EdwardOf(rig);
  CHECK(edward.friendState == CompanionState::Idle);
  CHECK(edward.lastAnim == "idle");

  // The drag stays held through the loop, so the hero keeps walking away until Lift().
  rig.Drag({0, 0, 0}, {0, 0, 1});
  bool ranAfter = false;
  for (int frame = 0; frame < 60; ++frame) {
    rig.scene.Step();
    const float d = glm::distance(edward.transform().position(), rig.HeroAt());
    if (edward.friendState == CompanionState::FocusPlayer) ranAfter = true;
    // The check runs one way. Within 4 Edward must not be chasing, but beyond 4 the frame in which
    // he sets off is left open; ranAfter below proves that he did.
    if (d <= 4.f) CHECK(edward.friendState != CompanionState::FocusPlayer);
  }
  CHECK(ranAfter);
  CHECK(edward.lastAnim == "run");
  rig.Lift();
  rig.Seconds(2.f);
  // He may stop anywhere inside 2.5, so the gap is bounded and no exact spot is expected.
  CHECK(glm::distance(edward.transform().position(), rig.HeroAt()) <= 2.5f);
  CHECK(edward.friendState == CompanionState::Idle);
  CHECK(edward.lastAnim == "idle");
  CHECK(edward.transform().position().y == 0.f);
}

TEST_CASE("while the hero fights, Edward runs to his left, strikes at once on arrival, then every 30 frames") {
  HeroRig rig(HeroOptions().Extra(Join({friend_test::Edward({-3.5f, 0, 0}), Dummy({0, 0, 1.2f})})).Unstarted());
  // Set before the first step, so Edward starts with it. Level 11 gives 14.5 and level 3 gives
  // 10.5 in the stats case, half a point a level.
  UserData::SetAttackPowerLevel_Friend(11);
  const game::Enemy& enemy = *rig.scene.Find("Dummy")->GetComponent<game::Enemy>();
  Friend& edward = EdwardOf(rig);
  const std::vector<Blow> blows = BlowsOver(rig, enemy, 150);
  CHECK(edward.AttackPower == doctest::Approx(14.5f));
  // The hero's blow takes 9.5 - 2, Edward's 14.5 - 2.
  std::vector<Blow> edwards;
  // A frame with the hero's blow alone costs 7.5, with Edward's alone 12.5 and with both 20, so a
  // limit of 10 keeps just the frames in which Edward struck.
  for (const Blow& b : blows) {
    if (b.damage > 10.f) edwards.push_back(b);
  }
  REQUIRE(edwards.size() >= 3);
  CHECK(edwards[0].damage == doctest::Approx(12.5f));
  // An opening blow on the beat would look the same as waiting for it, so this one has to fall
  // between beats.
  CHECK(edwards[0].frame % 30 != 0);
  for (std::size_t i = 1; i < edwards.size(); ++i) {
    CHECK(edwards[i].frame % 30 == 0);
    // The first gap may be short: arriving at frame 47 would put the next blow at 60, 13 later.
    // After that both frames are multiples of 30, so a gap of at most 30 is exactly 30.
    CHECK(edwards[i].frame - edwards[i - 1].frame <= 30);
    // On the shared beat both blows land.
    CHECK(edwards[i].damage == doctest::Approx(20.f));
  }
  CHECK(edward.friendState == CompanionState::Attack);
  CHECK(edward.lastAnim == "attack");
  CHECK(glm::distance(edward.transform().position(), rig.hero->leftPoint->transform().position()) < 1.5f);

  SUBCASE("the hero walking more than 4 away breaks off the fight") {
    rig.Drag({0, 0, 0}, {1, 0, 0});
    bool ranAfter = false;
    float hpWhenLeft = enemy.HP;
    for (int frame = 0; frame < 90; ++frame) {
      rig.scene.Step();
      // Takes the enemy's HP once, at the end of the frame in which Edward turns away. Equal HP
      // after the loop then shows that neither he nor the hero landed a later blow.
      if (edward.friendState == CompanionState::FocusPlayer && !ranAfter) {
        ranAfter = true;
        hpWhenLeft = enemy.HP;
      }
    }
    CHECK(ranAfter);
    CHECK(enemy.HP == hpWhenLeft);
    // He sets off only past 4 and the hero is still walking, so the limit leaves half a unit of
    // lag.
    CHECK(glm::distance(edward.transform().position(), rig.HeroAt()) < 4.5f);
  }
}

TEST_CASE("beside a free hero Edward leaves an enemy alone until it strikes him, then answers at once") {
  HeroRig rig(HeroOptions().Extra(Join({friend_test::Edward({-2, 0, 0}), Dummy({-4.5f, 0, 0})})));
  const game::Enemy& enemy = *rig.scene.Find("Dummy")->GetComponent<game::Enemy>();
  Friend& edward = EdwardOf(rig);
  rig.Seconds(2.f);
  CHECK(enemy.HP == 1000.f);
  CHECK(edward.friendState == CompanionState::Idle);

  while (hl::Time::frameCount() % 30 == 29) rig.scene.Step();
  // The loop above moves off a frame such as 59, because an answer landing on frame 60 could not
  // be told from a beat blow.
  edward.AttackedByEnemy(5.f);
  // His starting defence takes 2.5 off the blow: 100 - (5 - 2.5) = 97.5.
  CHECK(edward.HP == doctest::Approx(97.5f));
  CHECK(edward.friendState == CompanionState::Attack);
  // 61 frames that do not begin on a beat hold exactly two multiples of 30, which with the
  // immediate answer makes three blows.
  const std::vector<Blow> blows = BlowsOver(rig, enemy, 61);
  REQUIRE(blows.size() == 3);
  CHECK(blows[0].damage == doctest::Approx(7.5f));
  CHECK(blows[0].frame % 30 != 0);
  CHECK(blows[1].frame % 30 == 0);
  CHECK(blows[2].frame - blows[1].frame == 30);
}

TEST_CASE("beside a free hero Edward harvests a plant or an animal near him, unless the hero has taken it") {
  struct Case {
    const char* templ;
    int (*count)();
    // The yield is not fixed, so the test accepts from 1 up to this many.
    int most;
  };
  for (const Case& kind : {Case{"Prefabs/Island/TomatoPlant", &UserData::TomatoAmount, 4},
                           Case{"Prefabs/Animal/Chicken", &UserData::ChickenAmount, 2}}) {
    // The pass with heroTook set comes second and expects a count of 0, so it relies on a new rig
    // starting from an empty bag.
    for (const bool heroTook : {false, true}) {
      CAPTURE(kind.templ);
      CAPTURE(heroTook);
      HeroRig rig(HeroOptions()
                      .Extra(Join({friend_test::Edward({-2, 0, 0}), Placed(kind.templ, "Target", {-4, 0, 1.5f})}))
                      .Unstarted());
      hl::GameObject* target = rig.scene.Find("Target");
      auto* plant = target->GetComponent<game::TheTree>();
      auto* animal = target->GetComponent<game::TheChicken>();
      // Marked before the first step, since Edward picks his target in that very frame.
      if (plant) plant->IsPlayerFocus = heroTook;
      if (animal) animal->IsPlayerFocus = heroTook;
      Friend& edward = EdwardOf(rig);
      rig.scene.Step();
      CHECK(edward.friendState == (heroTook ? CompanionState::Idle
                                            : plant ? CompanionState::AttackTomato : CompanionState::AttackAnimal));
      rig.Seconds(1.5f);
      // A plant counts as harvested while Edward holds it or while it is waiting, an animal once
      // it has died. The outer parentheses make the comparison with !heroTook cover both kinds.
      CHECK((plant ? plant->IsEdwardFocus || plant->isWaiting : animal->wasDie()) == !heroTook);
      rig.Seconds(3.f);
      CHECK(edward.friendState == CompanionState::Idle);
      CHECK_FALSE(edward.isAnimPlaying);
      if (heroTook) {
        CHECK(kind.count() == 0);
      } else {
        CHECK(kind.count() > 0);
        CHECK(kind.count() <= kind.most);
      }
    }
  }
}

TEST_CASE("beside a free hero Edward strikes an apple tree in reach until it is spent, then idles") {
  HeroRig rig(HeroOptions().Extra(Join({friend_test::Edward({-2, 0, 0}), Placed("Prefabs/Island/AppleTree", "Apple", {-4, 0, 0})})));
  auto& tree = *rig.scene.Find("Apple")->GetComponent<game::TheAppleTree>();
  Friend& edward = EdwardOf(rig);
  rig.scene.Step();
  CHECK(edward.friendState == CompanionState::Attack);
  // Taken once he has begun striking, to show below that he works the tree from where he stands.
  const hl::Vec3 stood = edward.transform().position();
  rig.Seconds(8.f);
  CHECK(tree.CountAttack == 4);
  CHECK(edward.friendState == CompanionState::Idle);
  CHECK(glm::distance(edward.transform().position(), stood) < 0.01f);
  rig.Seconds(3.f);
  CHECK(UserData::AppleAmount() > 0);
}

TEST_CASE("Edward's stats follow his own saved levels and every level bought") {
  HeroRig rig(HeroOptions().Extra(friend_test::Edward({-2, 0, 0})).Unstarted());
  // Health grows by 10 a level: 4 gives 130, 5 gives 140 and 6 gives 150.
  UserData::SetHPLevel_Friend(4);
  UserData::SetAttackPowerLevel_Friend(3);
  UserData::SetDefencePowerLevel_Friend(6);
  rig.scene.Step();
  Friend& edward = EdwardOf(rig);
  CHECK(edward.DefaultHP == 130.f);
  CHECK(edward.HP == 130.f);
  CHECK(edward.AttackPower == 10.5f);
  CHECK(edward.DefencePower == 5.f);
  // The hero's levels are his own.
  CHECK(rig.hero->DefaultHP == 100.f);

  UserData::SetHPLevel_Friend(5);
  // No step lies between the purchase and this check, so the setter itself has to reach the
  // companion. A full bar stays full and rises from 130 to 140.
  CHECK(edward.DefaultHP == 140.f);
  CHECK(edward.HP == 140.f);
  edward.AttackedByEnemy(25.f);
  CHECK(edward.HP == 120.f);
  // Once wounded he keeps his 120 when the maximum grows to 150, and the bar drops to 120 / 150 =
  // 0.8.
  UserData::SetHPLevel_Friend(6);
  CHECK(edward.HP == 120.f);
  CHECK(Cutoff(rig, "Edward/HPBar") == doctest::Approx(120.f / 150.f));
  CHECK(edward.GetFillSpriteValue() == doctest::Approx(120.f / 150.f));
}

TEST_CASE("what the party eats heals Edward by its kind") {
  struct Case {
    ItemType item;
    float hp;
    float after;
  };
  for (const Case& c : {Case{ItemType::Pork, 50.f, 53.f}, Case{ItemType::Fish, 99.f, 100.f},
                        Case{ItemType::Tomato, 100.f, 100.f}, Case{ItemType::FOOD_FOOD, 50.f, 60.f},
                        Case{ItemType::FOOD_FOOD, 95.f, 100.f}, Case{ItemType::HEAL_BOX, 20.f, 70.f},
                        Case{ItemType::HEAL_BOX, 80.f, 100.f}}) {
    CAPTURE(static_cast<int>(c.item));
    CAPTURE(c.hp);
    HeroRig rig(HeroOptions().Extra(friend_test::Edward({-2, 0, 0})));
    Friend& edward = EdwardOf(rig);
    // Differs from all the items in the table, so the healing must come from the item passed to
    // InvokeUseFood.
    rig.manager->CookItemType = ItemType::Apple;
    edward.HP = c.hp;
    rig.manager->InvokeUseFood(c.item);
    CHECK(edward.HP == doctest::Approx(c.after));
    // Checked for the Tomato row too, where HP is already 100: the effect plays even when nothing
    // is gained.
    CHECK(rig.scene.Find("Edward/Heal")->GetComponent<hl::ParticleSystem>()->isPlaying());
  }
}

TEST_CASE("Edward's fall takes the party down; all stand up again together, Edward where he started") {
  HeroRig rig(HeroOptions().Extra(Join({friend_test::Edward({-2, 0, 0}), Placed("Prefabs/Animal/Chicken", "Hen", {-3, 0, 1})})));
  Friend& edward = EdwardOf(rig);
  hl::GameObject* bar = rig.scene.Find("Edward/HPBar");
  rig.Seconds(0.5f);
  // He falls in the middle of a harvest swing.
  REQUIRE(edward.isAnimPlaying);
  const int coins = 300;
  UserData::SetCoins(coins);
  // Moved off his starting point, so that the return to {-2, 0, 0} can be seen.
  edward.transform().SetPosition({-3, 0, 3});
  edward.AttackedByEnemy(200.f);
  CHECK(edward.friendState == CompanionState::Die);
  // No frame has passed since the blow, so the hero falls within the same call.
  CHECK(rig.hero->_myState == Player::State::Die);
  CHECK_FALSE(bar->activeSelf());
  CHECK(rig.scene.Find("Edward/Model")->transform().localPosition().y == -100.f);
  rig.scene.Step();
  CHECK(rig.scene.Find("Edward_Ragdoll") != nullptr);
  // A blow on a fallen companion changes nothing: HP stays at 100 - (200 - 2.5) = -97.5.
  edward.AttackedByEnemy(200.f);
  CHECK(edward.HP == doctest::Approx(-97.5f));

  rig.Seconds(3.f);
  CHECK(rig.scene.Find("Edward_Ragdoll") == nullptr);
  // He is put back at his start while still fallen, and gets up about a second later.
  CHECK(edward.friendState == CompanionState::Die);
  CHECK(glm::distance(edward.transform().position(), hl::Vec3{-2, 0, 0}) < 0.01f);
  rig.Seconds(1.05f);
  CHECK(edward.friendState == CompanionState::Idle);
  CHECK(edward.HP == 100.f);
  CHECK(bar->activeSelf());
  CHECK(rig.scene.Find("Edward/Model")->transform().localPosition().y == 0.f);
  CHECK(rig.hero->_myState == Player::State::Stand);
  CHECK(UserData::Coins() == coins / 2);

  // A fall mid-swing does not keep him from harvesting again.
  // The hero's revival halved the bag.
  CHECK(UserData::ChickenAmount() == 1);
  rig.Seconds(16.f);
  // The first harvest of 2 was halved to 1, and another 2 within these seconds make 3. If the
  // cut-off swing had left him marked as busy, the count would stay at 1.
  CHECK(UserData::ChickenAmount() == 3);
}

TEST_CASE("the debug switch gives both companions their alternative models and ragdolls") {
  struct Case {
    const char* object;
    const char* model;
    const char* ragdoll;
  };
  for (const Case& c : {Case{"Edward", "Edward_FBX", "Edward_FBX_ragdoll"},
                        Case{"Elina", "Elina_FBX", "Elina_FBX_ragdoll"}}) {
    CAPTURE(c.object);
    HeroRig rig(HeroOptions()
                    .Extra(Join({friend_test::Edward({-2, 0, 0}), friend_test::Elina({2, 0, 2}, {2, 0, 2})}))
                    .Unstarted());
    // The switch and Elina's unlocking are saved before the first step, so both companions start
    // with them.
    UserData::SetUseNewChara(1);
    UserData::SetIsUnlockElina(1);
    friend_test::OpenSecondIsland(rig);
    rig.scene.Step();
    hl::GameObject* owner = friend_test::ObjectAt(rig, c.object);
    // Edward and Elina are handled through their common CompanionLink, so one body serves both
    // rows.
    auto& companion = *owner->GetComponent<game::CompanionLink>();
    hl::GameObject* model = friend_test::ObjectAt(rig, (std::string(c.object) + "/" + c.model).c_str());
    REQUIRE(model != nullptr);
    CHECK(model->transform().localScale() == hl::Vec3{5.f});
    // ObjectAt also finds inactive objects, so null means the old model is gone and not merely
    // hidden.
    CHECK(friend_test::ObjectAt(rig, (std::string(c.object) + "/Model").c_str()) == nullptr);
    companion.Die();
    rig.scene.Step();
    CHECK(rig.scene.Find(c.ragdoll) != nullptr);
  }
}
