/*
 * Follows one enemy ship through sinking and rising, comparing its model with the object that
 * carries it. Hits sink the ship, then game time runs to a moment above the water, one below it
 * and one after its return.
 */
#include <doctest/doctest.h>

#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "game/combat/sinking_look.h"
#include "tests/game/combat/ship_rig.h"

using game::SinkingLook;
using hl::Vec3;
using ship_test::SeaScene;

TEST_CASE("a sunk enemy ship goes down bow up and rolling, slower than its hull drops, is not drawn under the water, and rises upright") {
  SeaScene sea;
  game::EnemyBoat& enemy = sea.Enemy("SeaGroup/EnemyShips/EnemyShip 3");
  REQUIRE(enemy.GetComponent<SinkingLook>());
  hl::Transform& model = enemy.child->transform();
  const Vec3 anchorage = enemy.transform().position();

  sea.scene.Step();
  CHECK(model.localPosition() == Vec3{0.f});
  for (int hit = 0; hit < 13; ++hit) enemy.ShowAttackedEffect(anchorage);
  REQUIRE(enemy.wasDie);
  sea.Seconds(0.25f);
  const float drop = anchorage.y - enemy.transform().position().y;
  REQUIRE(drop > 1.f);
  // The model shows part of the drop and points its bow (+z) up out of the water.
  const float shown = anchorage.y - model.position().y;
  // The model is a child of the sinking object, so it has to be raised locally to show just the
  // kShownDrop share of the fall.
  CHECK(shown == doctest::Approx(drop * SinkingLook::kShownDrop).epsilon(0.01));
  CHECK(model.forward().y > 0.1f);
  CHECK(std::abs(model.right().y) > 0.1f);
  const hl::MeshRenderer& look = *enemy.child->GetComponent<hl::MeshRenderer>();
  CHECK(look.enabled());
  sea.Seconds(1.25f);
  // The object must still be active, or the next check could not tell a switched-off renderer from
  // a hidden model.
  REQUIRE(enemy.child->activeSelf());
  CHECK_FALSE(look.enabled());

  sea.Seconds(25.f);  // risen again at its anchorage
  REQUIRE_FALSE(enemy.wasDie);
  CHECK(model.localPosition().y == doctest::Approx(0.f));
  CHECK(model.forward().y == doctest::Approx(0.f).epsilon(1e-4));
  CHECK(model.right().y == doctest::Approx(0.f).epsilon(1e-4));
  CHECK(look.enabled());
}
