/*
 * Checks the hero's hit points from saved level to revival: stats by level, blows, healing, the
 * fall of the party and the swapped model. Most tests hit the hero through AttackedByEnemy or
 * write levels into UserData, then compare HP, his state and the bar. Levels that must count from
 * the start are written to an unstarted rig, before its first step. At level 1 the hero has 100
 * hit points and a defence of 2.5, which the numbers in the later tests build on.
 */
#include <doctest/doctest.h>

#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/characters/player.h"
#include "game/foundation/companion_link.h"
#include "game/foundation/user_data.h"
#include "tests/game/characters/hero_rig.h"

using hero_test::HeroOptions;
using hero_test::HeroRig;

using game::ItemType;
using game::Player;
using game::UserData;

namespace {

// Reads the value the bar's material holds, whereas GetFillSpriteValue asks the hero. The bar must
// be present, and it cannot be found while the hero is down.
float BarCutoff(HeroRig& rig) {
  return rig.scene.Find("Hero/HPBar")->GetComponent<hl::SpriteRenderer>()->material().GetFloat("_Cutoff");
}

}  // namespace

TEST_CASE("the hero's stats follow the saved levels and every bought level") {
  HeroRig rig(HeroOptions().Unstarted());
  UserData::SetHPLevel(10);
  UserData::SetAttackPowerLevel(3);
  UserData::SetDefencePowerLevel(5);
  rig.scene.Step();
  // Each level adds 10 hit points to the 100 of level 1, so level 10 gives 100 + 9 * 10 = 190.
  // Attack and defence grow by 0.5 a level.
  CHECK(rig.hero->DefaultHP == 190.f);
  CHECK(rig.hero->HP == 190.f);
  CHECK(rig.hero->AttackPower == 10.5f);
  CHECK(rig.hero->DefencePower == 4.5f);
  CHECK(BarCutoff(rig) == 1.f);

  SUBCASE("a hurt hero keeps his hit points when a level is bought, and his bar drops") {
    // Adding the defence of 4.5 to the blow makes the loss exactly 100, from 190 to 90.
    rig.hero->AttackedByEnemy(100.f + 4.5f);
    CHECK(rig.hero->HP == 90.f);
    UserData::SetHPLevel(11);
    CHECK(rig.hero->HP == 90.f);
    // Only the maximum rose, to 200, so the bar drops from 90/190 to 0.45.
    CHECK(rig.hero->GetFillSpriteValue() == doctest::Approx(90.f / 200.f));
  }
  SUBCASE("a full bar stays full") {
    UserData::SetAttackPowerLevel(4);
    UserData::SetDefencePowerLevel(6);
    UserData::SetHPLevel(11);
    // HP equal to the maximum rises along with it, from 190 to 200.
    CHECK(rig.hero->HP == 200.f);
    CHECK(rig.hero->AttackPower == 11.f);
    CHECK(rig.hero->DefencePower == 5.f);
    CHECK(rig.hero->GetFillSpriteValue() == 1.f);
  }
}

TEST_CASE("a saved level that leaves no hit points shows an empty bar, not a broken one") {
  HeroRig rig(HeroOptions().Unstarted());
  // Ten levels below level 1 take away all 100 hit points, so the bar's share would be 0 divided
  // by 0; it has to read 0.
  UserData::SetHPLevel(-9);
  rig.scene.Step();
  CHECK(rig.hero->DefaultHP == 0.f);
  CHECK(BarCutoff(rig) == 0.f);
  UserData::SetHPLevel(1);
  // Zero of zero counts as a full bar, so the hero is filled up when the maximum returns to 100.
  CHECK(BarCutoff(rig) == 1.f);
}

TEST_CASE("a blow takes its strength less the defence, and only a fall below zero kills") {
  HeroRig rig;
  REQUIRE(rig.hero->DefencePower == 2.5f);
  rig.hero->AttackedByEnemy(10.f);
  rig.hero->AttackedByEnemy(10.f);
  // Each blow costs 10 - 2.5 = 7.5, so two leave 85.
  CHECK(rig.hero->HP == 85.f);
  // A blow weaker than the defence does nothing: it never heals.
  rig.hero->AttackedByEnemy(2.f);
  CHECK(rig.hero->HP == 85.f);
  rig.hero->AttackedByEnemy(0.f);
  CHECK(rig.hero->HP == 85.f);
  CHECK(BarCutoff(rig) == doctest::Approx(0.85f));
  rig.hero->AttackedByEnemy(85.f + 2.5f);
  // Exactly zero is still alive; the next blow gets 0.1 past the defence and kills.
  CHECK(rig.hero->HP == 0.f);
  CHECK(rig.hero->_myState != Player::State::Die);
  rig.hero->AttackedByEnemy(2.6f);
  CHECK(rig.hero->_myState == Player::State::Die);
}

TEST_CASE("food heals by its kind; a dish by what was cooked, a heal box half the bar") {
  // The cooked kind matters only for FOOD_FOOD; the other rows carry Tomato as a filler.
  struct Case {
    float hp;
    ItemType item;
    ItemType cooked;
    float after;
  };
  // A heal box adds 50, so 60 is capped at 100 and 30 becomes 80. A pork dish adds 15 and an apple
  // dish 10, while a raw tomato adds 1.5. The last row starts at full hit points and still expects
  // the effect to play.
  const Case cases[] = {
      {60.f, ItemType::HEAL_BOX, ItemType::Tomato, 100.f},  {30.f, ItemType::HEAL_BOX, ItemType::Tomato, 80.f},
      {50.f, ItemType::FOOD_FOOD, ItemType::Pork, 65.f},    {95.f, ItemType::FOOD_FOOD, ItemType::Fish, 100.f},
      {50.f, ItemType::FOOD_FOOD, ItemType::Apple, 60.f},   {50.f, ItemType::Tomato, ItemType::Tomato, 51.5f},
      {50.f, ItemType::Chicken, ItemType::Tomato, 52.5f},   {50.f, ItemType::Crystal, ItemType::Tomato, 53.5f},
      {99.f, ItemType::Pork, ItemType::Tomato, 100.f},      {100.f, ItemType::Corn, ItemType::Tomato, 100.f},
  };
  HeroRig rig;
  auto* effect = rig.scene.Find("Hero/HealingEffect")->GetComponent<hl::ParticleSystem>();
  for (const Case& c : cases) {
    CAPTURE(c.hp);
    CAPTURE(static_cast<int>(c.item));
    // One rig serves all rows, so hit points, cooked kind and effect are set anew each time;
    // without the Stop, an effect left over from the row before would pass the check.
    rig.hero->HP = c.hp;
    rig.manager->CookItemType = c.cooked;
    effect->Stop();
    rig.manager->InvokeUseFood(c.item);
    CHECK(rig.hero->HP == doctest::Approx(c.after));
    CHECK(effect->isPlaying());
    CHECK(rig.hero->GetFillSpriteValue() == doctest::Approx(c.after / 100.f));
  }
}

TEST_CASE("the party falls together and revives at the start, coins and bag halved") {
  struct Case {
    int coins;
    int coinsAfter;
  };
  // Halves round down, 151 to 75, and a purse below 100 is emptied: 99 becomes 0, not 49.
  const Case cases[] = {{99, 0}, {100, 50}, {151, 75}, {0, 0}};
  for (const Case& c : cases) {
    CAPTURE(c.coins);
    HeroRig rig;
    UserData::SetCoins(c.coins);
    UserData::SetTomatoAmount(1);
    UserData::SetWoodAmount(7);
    UserData::SetCrystalAmount(10);
    rig.Drag({0, 0, 0}, {1, 0, 0});
    rig.Seconds(0.5f);
    rig.Lift();
    // He has to be away from the origin, or the later check that he is back at the start would
    // prove nothing.
    REQUIRE(rig.HeroAt().x > 1.f);

    hl::LogCapture log;
    rig.hero->AttackedByEnemy(1000.f);
    CHECK(rig.hero->_myState == Player::State::Die);
    CHECK(!rig.hero->characterController->enabled());
    CHECK(!rig.scene.Find("Hero/HPBar"));
    CHECK(rig.EffectPlaying("SE_GameOver"));
    rig.scene.Step();
    hl::GameObject* ragdoll = rig.scene.Find("Pirates_Ragdoll");
    REQUIRE(ragdoll != nullptr);
    CHECK(ragdoll->transform().localScale() == hl::Vec3{5.f});

    // Hits while down are ignored; a second fall changes nothing.
    rig.hero->AttackedByEnemy(1000.f);
    rig.hero->Die();

    // With the single step above this makes 175 frames, just short of the three seconds at which
    // the losses fall due; the next 0.2 s pass that point.
    rig.Seconds(2.9f);
    CHECK(UserData::Coins() == c.coins);
    rig.Seconds(0.2f);
    CHECK(rig.scene.Find("Pirates_Ragdoll") == nullptr);
    CHECK(rig.HeroAt() == hl::Vec3{0.f});
    CHECK(rig.hero->characterController->enabled());
    CHECK(UserData::Coins() == c.coinsAfter);
    CHECK(UserData::TomatoAmount() == 0);
    CHECK(UserData::WoodAmount() == 3);
    CHECK(UserData::CrystalAmount() == 5);
    CHECK(log.Count("###### RESEAT HP ENEMY ") == 1);
    // Revival has two stages: at three seconds he is moved and pays, at four he stands up with
    // full hit points and his bar.
    CHECK(rig.hero->_myState == Player::State::Die);

    rig.Seconds(1.f);
    CHECK(rig.hero->_myState == Player::State::Stand);
    CHECK(rig.hero->HP == 100.f);
    CHECK(rig.scene.Find("Hero/HPBar") != nullptr);
    CHECK(rig.hero->GetFillSpriteValue() == 1.f);
  }
}

TEST_CASE("a fall cancels the hero's pending actions, and the revived hero can swing again") {
  HeroRig rig;
  // The swing normally clears isAnimPlaying a second later. The fall comes before that, so the
  // flag must be cleared some other way, or it would still be set after the revival.
  rig.hero->PlayAnimThuHoach({1, 0, 0});
  CHECK(rig.hero->isAnimPlaying);
  rig.hero->Die();
  rig.Seconds(4.5f);
  CHECK(rig.hero->_myState == Player::State::Stand);
  CHECK(!rig.hero->isAnimPlaying);
  rig.hero->PlayAnimThuHoach({1, 0, 0});
  CHECK(rig.hero->lastAnim == "thuhoachtraicay");
  CHECK(rig.hero->animator->state() == "thuhoachtraicay");
}

TEST_CASE("the debug switch swaps in the alternative model, its side points and its ragdoll") {
  HeroRig rig(HeroOptions().Unstarted());
  // Written before the first frame, because the model is chosen when the hero starts.
  UserData::SetUseNewChara(1);
  rig.scene.Step();
  hl::GameObject* model = rig.scene.Find("Hero/Kyle_FBX");
  REQUIRE(model != nullptr);
  CHECK(rig.scene.Find("Hero/Model") == nullptr);
  CHECK(&rig.hero->animator->gameObject() == model);
  CHECK(model->transform().localScale() == hl::Vec3{5.f});
  CHECK(model->transform().localPosition() == hl::Vec3{0.f});
  CHECK(rig.hero->leftPoint.get() == rig.scene.Find("Hero/Kyle_FBX/LeftPoint"));
  CHECK(rig.hero->rightPoint.get() == rig.scene.Find("Hero/Kyle_FBX/RightPoint"));
  // This is a world position: despite the model's scale of 5, the side point stands at the same
  // -1.5 as in the rig's own model.
  CHECK(rig.hero->leftPoint->transform().position().x == doctest::Approx(-1.5f));
  CHECK(rig.hero->animator->state() == "idle");
  rig.hero->Die();
  rig.scene.Step();
  CHECK(rig.scene.Find("Kyle_FBX_ragdoll") != nullptr);
  CHECK(rig.scene.Find("Pirates_Ragdoll") == nullptr);
}

namespace {

// Takes the place of a party member under the given Who and counts the falls passed on to it;
// blows on it do nothing.
struct Companion : hl::Component, game::CompanionLink {
  explicit Companion(Who who) : CompanionLink(who) {}
  int falls = 0;
  hl::Component& component() override { return *this; }
  void Die() override { ++falls; }
  void AttackedByEnemy(float) override {}
  float GetFillSpriteValue() const override { return 1.f; }
};

}  // namespace

TEST_CASE("the hero's fall takes Edward with him, and Elina once she has joined") {
  for (const int joined : {0, 1}) {
    CAPTURE(joined);
    HeroRig rig;
    UserData::SetIsUnlockElina(joined);
    auto* edward = rig.scene.CreateGameObject("Edward")->AddComponent<Companion>(game::CompanionLink::Who::Edward);
    hl::GameObject* elinaObject = rig.scene.CreateGameObject("Elina");
    // Far outside the 20 by 20 island, so her fall cannot depend on being near the hero.
    elinaObject->transform().SetPosition({40, 0, 40});
    auto* elina = elinaObject->AddComponent<Companion>(game::CompanionLink::Who::Elina);
    // Costs 47.5 and leaves 52.5, so nobody falls yet; the next blow costs 97.5 and kills.
    rig.hero->AttackedByEnemy(50.f);
    CHECK(edward->falls == 0);
    rig.hero->AttackedByEnemy(100.f);
    CHECK(edward->falls == 1);
    // The flag, 0 or 1, doubles as the expected number of falls.
    CHECK(elina->falls == joined);
  }
}
