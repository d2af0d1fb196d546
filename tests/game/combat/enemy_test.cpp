/*
 * Puts enemies into an island scene and checks their whole life: stats by level, wandering, choice
 * of target, strikes, death, coins and revival, along with the boss's separate ending. Each case
 * describes its enemies as JSON through EnemyAt, hands that to an IslandRig and steps the scene.
 * Two frame rhythms matter throughout: enemies change state on frames that are multiples of
 * kDecisionFrames, and strike on multiples of their own AttackInterval. Since pace, interval and
 * revival time are rolled, the checks use ranges or read the rolled value back from the enemy.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/time.h"
#include "game/combat/enemy.h"
#include "game/foundation/companion_link.h"
#include "game/foundation/story_type.h"
#include "tests/game/resources/island_rig.h"

using game::Enemy;
using island_test::IslandRig;
using island_test::Near;

namespace {

// A companion as the enemies see one: a place to stand and a record of the strikes taken.
class StandInCompanion : public hl::Component, public game::CompanionLink {
 public:
  // The base is told which companion this is, so one class can play both Edward and Elina. Strikes
  // are recorded instead of taken from hit points, which lets a case count them exactly.
  explicit StandInCompanion(Who who) : CompanionLink(who) {}
  hl::Component& component() override { return *this; }
  void Die() override {}
  void AttackedByEnemy(float value) override { strikes.push_back(value); }
  float GetFillSpriteValue() const override { return 1.f; }
  std::vector<float> strikes;
};

// Builds one scene object as JSON; callers join several with commas. The height is always 0,
// whatever at.y holds. snprintf cuts the text at 319 characters, so a very long name or template
// path would leave broken JSON.
std::string EnemyAt(const char* name, hl::Vec3 at, int level = 1, const char* templ = "Prefabs/Island/Enemy") {
  char text[320];
  std::snprintf(text, sizeof text,
                R"json({"template": "%s", "name": "%s", "transform": {"position": [%g, 0, %g]},
                 "components": [{"type": "Enemy", "fields": {"EnemyLevel": %d}}]})json",
                templ, name, static_cast<double>(at.x), static_cast<double>(at.z), level);
  return text;
}

// Steps until the next frame on which the enemies decide.
void ToDecisionFrame(IslandRig& rig) {
  // Steps before it tests, so a call made on a decision frame goes on to the next one. Changes
  // made just before the call are therefore seen by a fresh decision.
  do rig.scene.Step();
  while (hl::Time::frameCount() % Enemy::kDecisionFrames != 0);
}

}  // namespace

TEST_CASE("enemy stats follow the level; the boss has its own; pace is rolled") {
  // The three stand 20 units apart, too far to disturb one another before the stats are read.
  IslandRig rig(EnemyAt("Grunt", {0, 0, 0}, 1) + "," + EnemyAt("Brute", {20, 0, 0}, 3) + "," +
                EnemyAt("Scarface", {-20, 0, 0}, 1, "Prefabs/Island/Boss"));
  REQUIRE(rig.loaded);
  struct Case {
    const char* name;
    float hp, attack, defence;
    const char* skinPrefix;
  };
  // From level 1 to level 3 the hit points grow by 12 and the attack by 1.2, that is 6 and 0.6 a
  // level, while the defence stays at 2. The boss at level 1 shares none of these figures.
  for (const Case& c : {Case{"Grunt", 66.f, 5.6f, 2.f, "Char"}, Case{"Brute", 78.f, 6.8f, 2.f, "Char"},
                        Case{"Scarface", 150.f, 10.f, 4.f, "Scarface_FBX"}}) {
    CAPTURE(c.name);
    Enemy& enemy = rig.Get<Enemy>(c.name);
    CHECK(enemy.DefaultHP == doctest::Approx(c.hp));
    CHECK(enemy.HP == doctest::Approx(c.hp));
    CHECK(enemy.AttackPower == doctest::Approx(c.attack));
    CHECK(enemy.DefencePower == c.defence);
    CHECK(enemy.walkSpeed >= 1.f);
    CHECK(enemy.walkSpeed <= 2.f);
    // The interval is counted in frames and rolled from 20, 25, 30, 35 and 40.
    CHECK(enemy.AttackInterval % 5 == 0);
    CHECK(enemy.AttackInterval >= 20);
    CHECK(enemy.AttackInterval <= 40);
    REQUIRE(enemy.skin());
    // rfind with position 0 can match only at the start, so this tests for a prefix. The ordinary
    // skin is one of several whose names begin with Char.
    CHECK(enemy.skin()->name().rfind(c.skinPrefix, 0) == 0);
    CHECK(enemy.skin()->transform().localScale() == hl::Vec3{5.f});
    REQUIRE(enemy.animator);
    CHECK(enemy.animator->lastTrigger() == "walk");
    CHECK_FALSE(enemy.debugObject);
    CHECK(enemy.gameObject().tag() == "Enemy");
  }
}

TEST_CASE("blows take the attack minus the defence; exactly 0 hit points is still alive") {
  IslandRig rig(EnemyAt("Grunt", {0, 0, 0}));
  Enemy& enemy = rig.Get<Enemy>("Grunt");
  struct Blow {
    float value;
    float hpAfter;
    Enemy::EState state;
  };
  // 66 hit points, defence 2: a blow weaker than the defence does nothing, never heals.
  for (const Blow& blow : {Blow{68.f, 0.f, Enemy::EState::Walk}, Blow{1.f, 0.f, Enemy::EState::Walk},
                           Blow{2.f, 0.f, Enemy::EState::Walk}, Blow{3.f, -1.f, Enemy::EState::Die},
                           Blow{50.f, -1.f, Enemy::EState::Die}}) {
    // The blows build on each other, so their order matters: 68 - 2 takes exactly 66 and leaves 0,
    // blows of 1 and 2 take nothing, 3 - 2 takes the last step to -1, and 50 finds the enemy
    // already dead.
    CAPTURE(blow.value);
    enemy.AttackedByPlayerAndFriend(blow.value);
    CHECK(enemy.HP == doctest::Approx(blow.hpAfter));
    CHECK(enemy.enemyState == blow.state);
    if (blow.state != Enemy::EState::Die) CHECK(enemy.barFill() == doctest::Approx(blow.hpAfter / 66.f));
  }
  rig.scene.Step();
  // Five blows leave four effects. So a blow that does no damage can still show one: at least one
  // of the blows of 1 and 2 must have.
  CHECK(rig.CountNamed("AttackEffect") == 4);

  // The party's death restores a dead enemy's hit points, but it stays dead, its bar hidden,
  // until it revives.
  enemy.ResetHP();
  CHECK(enemy.HP == doctest::Approx(66.f));
  CHECK(enemy.barFill() == doctest::Approx(1.f));
  CHECK_FALSE(enemy.fillSprite->gameObject().activeSelf());
  CHECK(enemy.enemyState == Enemy::EState::Die);
}

TEST_CASE("a killed enemy drops its coins, leaves its skin, and revives at home 10 to 30 s later") {
  struct Case {
    int level;
    int coins;
  };
  for (const Case& c : {Case{1, 10}, Case{2, 12}}) {
    CAPTURE(c.level);
    IslandRig rig(EnemyAt("Grunt", {5, 0, 5}, c.level));
    Enemy& enemy = rig.Get<Enemy>("Grunt");
    rig.Seconds(0.5f);
    const hl::Vec3 home = enemy.firstPoint;
    CHECK(Near(home, {5, 0, 5}));
    // Read just before the killing blow, because half a second of wandering may have taken the
    // enemy away from home. Coins are measured from here, the revival from home.
    const hl::Vec3 fell = enemy.transform().position();
    enemy.AttackedByPlayerAndFriend(1000.f);
    const double died = rig.scene.time();
    CHECK(enemy.enemyState == Enemy::EState::Die);
    CHECK(enemy.gameObject().tag() == "Untagged");
    CHECK_FALSE(enemy.characterController->enabled());
    CHECK_FALSE(enemy.fillSprite->gameObject().activeSelf());
    CHECK_FALSE(enemy.animator);
    CHECK(rig.SoundsOf("SE_2_enemy_die") == 1);
    rig.scene.Step();
    CHECK(rig.CountNamed("AttackeEffectBig") == 1);
    CHECK(rig.CountNamed("Coin3D") == c.coins);
    for (const auto& object : rig.scene.objects()) {
      // The scene's object list can hold empty slots, so each entry is tested before its name is
      // read.
      if (!object || object->name() != "Coin3D") continue;
      const hl::Vec3 d = object->transform().position() - fell;
      CHECK(std::abs(d.x) <= 1.f);
      CHECK(d.y >= 0.f);
      CHECK(d.y <= 2.f);
      CHECK(std::abs(d.z) <= 1.f);
    }
    CHECK(rig.CountNamed("CharA_FBX") + rig.CountNamed("CharB_FBX") + rig.CountNamed("CharC_FBX") == 0);

    // Dead: blows change nothing and it stands still.
    enemy.AttackedByPlayerAndFriend(10.f);
    while (enemy.enemyState == Enemy::EState::Die && rig.scene.time() < died + 31.0) rig.scene.Step();
    const double wait = rig.scene.time() - died;
    // The bounds are 10 and 30 s, each widened by about a frame.
    CHECK(wait >= 9.99);
    CHECK(wait <= 30.02);
    // 10 + 5k seconds.
    CHECK(std::abs(wait / 5.0 - std::round(wait / 5.0)) < 0.01);
    CHECK(enemy.enemyState == Enemy::EState::Walk);
    CHECK(enemy.gameObject().tag() == "Enemy");
    CHECK(Near(enemy.transform().position(), home, 0.05f));
    CHECK(enemy.HP == doctest::Approx(enemy.DefaultHP));
    CHECK(enemy.characterController->enabled());
    CHECK(enemy.fillSprite->gameObject().activeSelf());
    REQUIRE(enemy.animator);
    // "walk" was its last trigger before it fell, so the new skin is sent nothing.
    CHECK(enemy.animator->record().empty());
    // The wander point is rolled in a square around home, so the farthest it can lie is a corner,
    // at the radius times the square root of 2.
    CHECK(glm::length(enemy.nextMove - home) <= enemy.idleRadius * std::sqrt(2.f) + 1e-3f);
  }
}

TEST_CASE("an enemy chases and strikes a hero within 3 units, on frames that are multiples of its interval") {
  IslandRig rig(EnemyAt("Grunt", {0, 0, 0}));
  Enemy& enemy = rig.Get<Enemy>("Grunt");
  game::Player& hero = rig.hero();
  hero.transform().SetPosition({2.5f, 0.f, 0.f});
  ToDecisionFrame(rig);
  CHECK(enemy.enemyState == Enemy::EState::Attack);

  int strikes = 0;
  for (int i = 0; i < 120; ++i) {
    rig.scene.Step();
    // Counts the frames on which a strike is due, by the enemy's own rolled interval. The hit
    // points must then match this count exactly, so a missed strike and an extra one both fail.
    if (hl::Time::frameCount() % static_cast<std::uint64_t>(enemy.AttackInterval) == 0) ++strikes;
  }
  const float damage = enemy.AttackPower - hero.DefencePower;
  CHECK(hero.HP == doctest::Approx(100.f - static_cast<float>(strikes) * damage));
  // Any 120 frames in a row hold at least three multiples of 40, the longest interval. At 20 there
  // would be six.
  CHECK(strikes >= 3);
  CHECK(enemy.animator->lastTrigger() == "attack");
  // It closed in on the hero, staying on the ground.
  CHECK(glm::length(enemy.transform().position() - hero.transform().position()) < 2.f);
  CHECK(enemy.transform().position().y == 0.f);

  hero.transform().SetPosition({30.f, 0.f, 0.f});
  ToDecisionFrame(rig);
  CHECK(enemy.enemyState == Enemy::EState::Walk);
  // The state changes on the decision frame; one more frame is given before the animation is
  // checked.
  rig.scene.Step();
  CHECK(enemy.animator->lastTrigger() == "walk");
}

TEST_CASE("the nearest party member is the target; a tie between the hero and Edward goes to Elina") {
  IslandRig rig(EnemyAt("Grunt", {0, 0, 0}));
  Enemy& enemy = rig.Get<Enemy>("Grunt");
  auto* edward = rig.scene.CreateGameObject("Edward")->AddComponent<StandInCompanion>(game::CompanionLink::Who::Edward);
  auto* elina = rig.scene.CreateGameObject("Elina")->AddComponent<StandInCompanion>(game::CompanionLink::Who::Elina);
  struct Case {
    hl::Vec3 hero, edward, elina;
    int target;  // 0 hero, 1 Edward, 2 Elina
  };
  // Distances from the enemy at the origin: in the first case the hero is nearest at 1, in the
  // second Edward is at 1. In the third both are at 2, and Elina is struck although she is farther
  // off at 2.5.
  for (const Case& c : {Case{{1, 0, 0}, {-2, 0, 0}, {0, 0, 2.5f}, 0}, Case{{2, 0, 0}, {0, 0, -1}, {0, 0, 2.5f}, 1},
                        Case{{2, 0, 0}, {-2, 0, 0}, {0, 0, 2.5f}, 2}}) {
    CAPTURE(c.target);
    enemy.transform().SetPosition({0, 0, 0});
    rig.hero().transform().SetPosition(c.hero);
    edward->transform().SetPosition(c.edward);
    elina->transform().SetPosition(c.elina);
    const float heroHP = rig.hero().HP;
    edward->strikes.clear();
    elina->strikes.clear();
    // Set by hand, so that the case need not wait for a decision frame.
    enemy.enemyState = Enemy::EState::Attack;
    // Exactly one strike frame.
    while ((hl::Time::frameCount() + 1) % static_cast<std::uint64_t>(enemy.AttackInterval) != 0) rig.scene.Step();
    // The enemy may have moved during the waiting steps; putting it back restores the distances of
    // the table for the strike itself.
    enemy.transform().SetPosition({0, 0, 0});
    rig.scene.Step();
    CHECK((rig.hero().HP < heroHP) == (c.target == 0));
    CHECK(edward->strikes.size() == (c.target == 1 ? 1u : 0u));
    CHECK(elina->strikes.size() == (c.target == 2 ? 1u : 0u));
  }
}

TEST_CASE("neighbouring enemies of other names send each other to new wander points") {
  struct Case {
    const char* second;
    bool rerolls;
  };
  // The second enemy stands half a unit away both times. Only its name differs, and one that
  // shares the first's name must be ignored.
  for (const Case& c : {Case{"Twin", true}, Case{"Grunt", false}}) {
    CAPTURE(c.second);
    IslandRig rig(EnemyAt("Grunt", {0, 0, 0}) + "," + EnemyAt(c.second, {0.5f, 0, 0}));
    Enemy& enemy = *rig.Object("Grunt").GetComponent<Enemy>();
    rig.scene.Step();
    // Rules out other causes of a new wander point: the one set here, 40 units off, lies within
    // the widened radius, and at speed 0 the enemy cannot reach it.
    enemy.idleRadius = 50.f;
    enemy.nextMove = {0.f, 0.f, 40.f};
    enemy.walkSpeed = 0.f;
    ToDecisionFrame(rig);
    CHECK((enemy.nextMove != hl::Vec3{0.f, 0.f, 40.f}) == c.rerolls);
  }
}

TEST_CASE("while a story shows, enemies stand idle: no move, no strike") {
  IslandRig rig(EnemyAt("Grunt", {0, 0, 0}));
  Enemy& enemy = rig.Get<Enemy>("Grunt");
  rig.hero().transform().SetPosition({1.f, 0.f, 0.f});
  ToDecisionFrame(rig);
  REQUIRE(enemy.enemyState == Enemy::EState::Attack);
  rig.manager().IsShowStory = true;
  const hl::Vec3 at = enemy.transform().position();
  const float hp = rig.hero().HP;
  // Two seconds are 120 frames, enough for at least three strikes at any interval, so unchanged
  // hit points show that the story holds them back.
  rig.Seconds(2.f);
  CHECK(enemy.transform().position() == at);
  CHECK(rig.hero().HP == hp);
  CHECK(enemy.animator->lastTrigger() == "idle");
  // The story only suspends the attack; the state itself is kept.
  CHECK(enemy.enemyState == Enemy::EState::Attack);
}

TEST_CASE("the boss's death starts the defeat story a second later; it never revives; HideBoss removes it") {
  IslandRig rig(EnemyAt("Scarface", {3, 0, 3}, 1, "Prefabs/Island/Boss"));
  Enemy& boss = rig.Get<Enemy>("Scarface");
  game::GameManager& manager = rig.manager();
  rig.Seconds(0.2f);

  // 200 less the boss's defence of 4 is 196, more than its 150 hit points.
  boss.AttackedByPlayerAndFriend(200.f);
  CHECK(boss.enemyState == Enemy::EState::Die);
  CHECK(boss.gameObject().tag() == "Untagged");
  // The story flag goes up at once, although the story is not requested until about a second
  // later: still none after 0.9 s, there after 1.05 s.
  CHECK(manager.IsShowStory);
  rig.Seconds(0.9f);
  CHECK(manager.requestedStory() == game::StoryType::None);
  rig.Seconds(0.15f);
  CHECK(manager.requestedStory() == game::StoryType::ClearBoss1);
  // It lies where it fell with its skin and bar, in its idle pose.
  CHECK(boss.animator);
  CHECK(boss.fillSprite->gameObject().activeSelf());
  CHECK(rig.CountNamed("Coin3D") == 0);
  // Longer than the 30 s within which an ordinary enemy revives.
  rig.Seconds(40.f);
  CHECK(boss.enemyState == Enemy::EState::Die);

  const hl::Vec3 at = boss.transform().position();
  // HideBoss destroys the object, so the boss reference must not be used after it. The handle can
  // still be asked whether the object lives, and the position is saved beforehand for the same
  // reason.
  const hl::Handle<hl::GameObject> bossObject(&boss.gameObject());
  boss.HideBoss();
  rig.scene.Step();
  CHECK_FALSE(bossObject);
  CHECK(rig.SoundsOf("SE_4_boss_die") == 1);
  CHECK(rig.CountNamed("Coin3D") == 10);
  CHECK(rig.CountNamed("AttackeEffectBig") == 1);
  hl::GameObject* ragdoll = rig.scene.Find("Scarface_FBX_ragdoll");
  REQUIRE(ragdoll);
  CHECK(Near(ragdoll->transform().position(), at));
  CHECK(ragdoll->transform().localScale() == hl::Vec3{10.f});
  // The ragdoll lasts about 5 s: present after 4.8, gone after 5.1.
  rig.Seconds(4.8f);
  CHECK(rig.CountNamed("Scarface_FBX_ragdoll") == 1);
  rig.Seconds(0.3f);
  CHECK(rig.CountNamed("Scarface_FBX_ragdoll") == 0);
}

TEST_CASE("the boss's strikes sound its own hit") {
  IslandRig rig(EnemyAt("Scarface", {0, 0, 0}, 1, "Prefabs/Island/Boss"));
  Enemy& boss = rig.Get<Enemy>("Scarface");
  rig.hero().transform().SetPosition({2.f, 0.f, 0.f});
  rig.Seconds(1.5f);
  CHECK(boss.enemyState == Enemy::EState::Attack);
  CHECK(rig.SoundsOf("SE_3_hitted_byboss") >= 1);
  // Each hit costs 7, the boss's attack of 10 less the hero's defence. Using the number of sounds
  // as the number of hits ties every sound to one loss of hit points.
  CHECK(rig.hero().HP == doctest::Approx(100.f - 7.f * static_cast<float>(rig.SoundsOf("SE_3_hitted_byboss"))));
}

TEST_CASE("coins dropped: 2 x level + 8, none when the pay is below 5, and a ceiling for damaged levels") {
  struct Case {
    int level;
    int coins;
  };
  // Level -3 gives 2 x -3 + 8 = 2 coins, and -4 gives 0. For level -100 the formula goes negative
  // and must yield none. Twice 2000000000 no longer fits a 32-bit int, and the drop must stop at
  // 1000.
  for (const Case& c : {Case{5, 18}, Case{-3, 2}, Case{-4, 0}, Case{-100, 0}, Case{2000000000, 1000}}) {
    CAPTURE(c.level);
    IslandRig rig(EnemyAt("Grunt", {0, 0, 0}, c.level));
    // Hit points grow with the level, by 6 a level, so the highest level here has some
    // 12000000000. The blow has to exceed that.
    rig.Get<Enemy>("Grunt").AttackedByPlayerAndFriend(1e12f);
    rig.scene.Step();
    CHECK(rig.CountNamed("Coin3D") == c.coins);
  }
}
