/*
 * Sinks enemy ships with rocket hits in the loaded sea scene and checks what a hit costs, what a
 * sinking pays and when a ship comes back. The tests call the hit method directly or put a rocket
 * copy onto a target, then step the scene so that timers, physics and coins catch up. Coins and
 * island progress live in the static UserData, so they are set or read around those steps.
 */
#include <doctest/doctest.h>

#include <string>

#include "engine/content/instantiate.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "tests/game/combat/ship_rig.h"

using game::EnemyBoat;
using hl::Vec3;
using ship_test::SeaScene;

namespace {

// Entries of the object list can be empty, hence the null test before the name; each match adds 1
// through the bool.
int LiveNamed(const hl::Scene& scene, std::string_view name) {
  int count = 0;
  for (const auto& object : scene.objects()) count += object && object->name() == name;
  return count;
}

// The bar's fill is a shader value: 1 shows a full bar, 0 an empty one.
float BarOf(const EnemyBoat& enemy) { return enemy.fillSprite->material().GetFloat("_Cutoff"); }

}  // namespace

TEST_CASE("thirteen rocket hits sink an enemy ship, which pays 50 coins and rises again at its anchorage") {
  SeaScene sea;
  EnemyBoat& enemy = sea.Enemy("SeaGroup/EnemyShips/EnemyShip 2");
  const Vec3 anchorage = enemy.transform().position();
  CHECK(enemy.firstPos == anchorage);
  const int coinsBefore = game::UserData::Coins();

  // Twelve hits use up the hit points exactly, so the thirteenth is the first to take them below
  // 0.
  for (int hit = 0; hit < 12; ++hit) enemy.ShowAttackedEffect(anchorage);
  // At exactly 0 it still floats, shows an empty bar and draws fire.
  CHECK(enemy.HP == 0);
  CHECK_FALSE(enemy.wasDie);
  CHECK(enemy.gameObject().CompareTag("EnemyBoat"));
  CHECK(BarOf(enemy) == doctest::Approx(0.f));
  // Not settling matters here: a single step must be enough for the boat to open its attack, and
  // settling would run two more seconds.
  sea.PlaceBoat(anchorage + Vec3{7.f, 0.f, 0.f}, false);
  sea.scene.Step();
  CHECK(sea.boat->isAttacking);
  sea.PlaceBoat({-18.f, 0.6f, -86.f}, false);

  enemy.ShowAttackedEffect(anchorage);
  CHECK(enemy.wasDie);
  CHECK(enemy.gameObject().CompareTag("Untagged"));
  CHECK_FALSE(enemy.fillSprite->gameObject().activeSelf());
  CHECK(enemy.rig->isKinematic());
  CHECK(LiveNamed(sea.scene, "Coin3D") == EnemyBoat::kCoinsDropped);
  // A wreck is no target.
  sea.PlaceBoat(anchorage + Vec3{7.f, 0.f, 0.f}, false);
  sea.Seconds(1.6f);
  CHECK_FALSE(sea.boat->isAttacking);

  sea.Seconds(0.5f);
  // 2.1 s after the last hit the wreck has reached its full depth of 10 units.
  CHECK(enemy.transform().position().y == doctest::Approx(anchorage.y - 10.f));
  CHECK_FALSE(enemy.child->activeSelf());
  sea.Seconds(0.5f);
  CHECK(LiveNamed(sea.scene, "Coin3D") == 0);
  CHECK(game::UserData::Coins() - coinsBefore == 50);

  // Whatever moved the wreck, it rises where it was anchored, whole.
  sea.PlaceBoat({-18.f, 0.6f, -86.f}, false);
  enemy.transform().SetPosition(anchorage + Vec3{5.f, -10.f, 3.f});
  // 1.6 + 0.5 + 0.5 seconds have been stepped since the last hit, so the sinking is dated back by
  // 2.6. The loop's limit of 23 s ends the test if the ship never rises.
  const double sunk = sea.scene.time() - 2.6;
  while (enemy.wasDie && sea.scene.time() < sunk + 23.0) sea.scene.Step();
  const double down = sea.scene.time() - sunk;
  CHECK(down >= 9.99);
  CHECK(down <= 22.05);
  CHECK_FALSE(enemy.wasDie);
  CHECK(enemy.HP == EnemyBoat::kFullHP);
  CHECK(enemy.gameObject().CompareTag("EnemyBoat"));
  CHECK(enemy.transform().position() == anchorage);
  CHECK(enemy.child->activeSelf());
  CHECK(enemy.fillSprite->gameObject().activeSelf());
  CHECK(BarOf(enemy) == doctest::Approx(1.f));
  CHECK_FALSE(enemy.rig->isKinematic());
}

TEST_CASE("a rocket is spent on whatever is tagged as an enemy ship or on the sea, and flies through the rest") {
  SeaScene sea;
  struct Case {
    const char* what;
    // Null creates no object at all, which leaves the water as the only thing to hit.
    const char* tag;
    bool enemyBoat;
    Vec3 at;
    bool spent;
  };
  const Case cases[] = {
      {"an enemy ship", "EnemyBoat", true, {0.f, 0.6f, -40.f}, true},
      {"a ship-tagged decoy without the ship's behaviour", "EnemyBoat", false, {0.f, 3.f, -40.f}, true},
      {"the sea's surface", nullptr, false, {0.f, -0.2f, -40.f}, true},
      {"an untagged buoy", "Untagged", false, {0.f, 3.f, -40.f}, false},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    EnemyBoat* target = nullptr;
    if (c.tag) {
      hl::GameObject* thing = sea.scene.CreateGameObject("Thing");
      thing->SetTag(c.tag);
      thing->transform().SetPosition(c.at);
      // The box reaches 1 unit from its centre, so a rocket set on the same point is well inside.
      thing->AddComponent<hl::BoxCollider>()->SetSize({2.f, 2.f, 2.f});
      if (c.enemyBoat) target = thing->AddComponent<EnemyBoat>();
    }
    hl::GameObject* rocket = hl::Instantiate(sea.boat->rocketBase.get());
    REQUIRE(rocket);
    // Starting at height 6 and 4 units short keeps the rocket clear of the target; it must survive
    // this step, or the check after the move would prove nothing.
    rocket->transform().SetPosition({c.at.x, 6.f, c.at.z - 4.f});
    rocket->SetActive(true);
    sea.scene.Step();
    REQUIRE(rocket->activeSelf());
    rocket->transform().SetPosition(c.at);
    sea.scene.Step();
    CHECK(rocket->activeSelf() == !c.spent);
    // Exactly one rocket's damage: a hit must not count twice.
    if (target) CHECK(target->HP == EnemyBoat::kFullHP - EnemyBoat::kDamagePerRocket);
    hl::Destroy(rocket);
    // One Thing lives at a time, so a search by name can't return an earlier case's target.
    if (c.tag) hl::Destroy(sea.scene.Find("Thing"));
    sea.scene.Step();
  }
}

TEST_CASE("once the first island is cleared no enemy ship sails again, also after a restart") {
  SUBCASE("cleared during play") {
    SeaScene sea;
    const auto enemies = sea.scene.FindObjectsOfType<EnemyBoat>();
    REQUIRE_FALSE(enemies.empty());
    game::UserData::SetIsClearFirstIsland(1);
    sea.scene.Step();
    for (const EnemyBoat* enemy : enemies) CHECK_FALSE(enemy->gameObject().activeSelf());
  }
  SUBCASE("a later start") {
    // The scene is built by hand because SeaScene makes its own fresh save and loads at once,
    // leaving no moment to set the flag before the load.
    FreshSave save;
    game::UserData::SetIsClearFirstIsland(1);
    hl::LogCapture log;
    hl::Scene scene(3);
    island_test::RegisterOnce();
    hl::Resources::SetContentRoot(HL_SOURCE_DIR "/content");
    game::UserData::SetFocusIslandIndex(999);
    REQUIRE(hl::LoadSceneFile(scene, hl::SceneFileOf("Game")));
    const auto enemies = scene.FindObjectsOfType<EnemyBoat>();
    // An empty list would let the loop below pass without checking a single ship.
    REQUIRE_FALSE(enemies.empty());
    scene.Step();
    for (const EnemyBoat* enemy : enemies) CHECK_FALSE(enemy->gameObject().activeSelf());
  }
}
