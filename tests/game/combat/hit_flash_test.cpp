/*
 * Checks the pale flash an enemy ship gives when hit, first as a plain change to a part's text,
 * then on ships in the sea scene. The flash can be set off through the ship's hit effect or by a
 * drop of its bar, and it must end with the ship's own colours restored.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "game/combat/hit_flash.h"
#include "game/flow/game_manager.h"
#include "tests/game/combat/ship_rig.h"

using game::HitFlash;
using hl::Vec3;
using ship_test::SeaScene;

TEST_CASE("a part's colour goes the given way towards white, and a part without one stays as it is") {
  struct Case {
    const char* part;
    float amount;
    const char* expected;
  };
  // Each channel moves towards 255 by the given share and is rounded: 1a is 26, halfway to 255 is
  // 140.5, giving 141 or 8d. Text that is not a full hex colour stays untouched, including one
  // with a sign that a lenient number parser would accept.
  const Case cases[] = {
      {"box 1 2 1 at 0 1 0 #000000", 0.5f, "box 1 2 1 at 0 1 0 #808080"},
      {"sphere 0.5 #204060", 0.f, "sphere 0.5 #204060"},
      {"sphere 0.5 #204060", 1.f, "sphere 0.5 #ffffff"},
      // Opacity is kept, and so is anything written after the colour.
      {"plane 8 0 16 #1a6fb466", 0.5f, "plane 8 0 16 #8db7da66"},
      {"cone 0.2 #ff0000 rot 0 45 0", 0.5f, "cone 0.2 #ff8080 rot 0 45 0"},
      {"cylinder 1 0.02", 0.65f, "cylinder 1 0.02"},
      {"box 1 #12", 0.65f, "box 1 #12"},
      {"box 1 #zz0000", 0.65f, "box 1 #zz0000"},
      {"box 1 #-12345", 0.65f, "box 1 #-12345"},
  };
  for (const Case& c : cases) {
    CAPTURE(c.part);
    CHECK(HitFlash::Whitened(c.part, c.amount) == c.expected);
  }
}

namespace {

// Returned by value, so it stays a snapshot of the look while the model changes.
std::vector<std::string> LookOf(hl::GameObject& model) { return model.GetComponent<hl::MeshRenderer>()->partTexts(); }

}  // namespace

TEST_CASE("a rocket hit turns the enemy ship pale for a moment, then it takes its own colours back") {
  SeaScene sea;
  game::EnemyBoat& enemy = sea.Enemy("SeaGroup/EnemyShips/EnemyShip 1");
  HitFlash* flash = enemy.GetComponent<HitFlash>();
  REQUIRE(flash);
  hl::GameObject& model = *enemy.child;
  const std::vector<std::string> own = LookOf(model);
  // With no parts the comparisons below would pass without testing anything.
  REQUIRE_FALSE(own.empty());

  enemy.ShowAttackedEffect(enemy.transform().position());
  sea.scene.Step();
  CHECK(flash->flashing());
  const std::vector<std::string> pale = LookOf(model);
  REQUIRE(pale.size() == own.size());
  for (std::size_t i = 0; i < own.size(); ++i) CHECK(pale[i] == HitFlash::Whitened(own[i], HitFlash::kWhiten));

  // A second hit within the flash draws it out rather than paling the pale colours again.
  enemy.ShowAttackedEffect(enemy.transform().position());
  sea.scene.Step();
  CHECK(LookOf(model) == pale);
  sea.Seconds(HitFlash::kFlashSeconds + 0.05f);
  CHECK_FALSE(flash->flashing());
  CHECK(LookOf(model) == own);
}

TEST_CASE("a bar that rises or falls while the world stands still gives no flash") {
  SeaScene sea;
  game::EnemyBoat& enemy = sea.Enemy("SeaGroup/EnemyShips/EnemyShip 2");
  HitFlash* flash = enemy.GetComponent<HitFlash>();
  REQUIRE(flash);
  hl::Material& bar = enemy.fillSprite->material();

  // Lowering the bar is enough to start a flash, with no hit involved.
  bar.SetFloat("_Cutoff", 0.5f);
  sea.scene.Step();
  REQUIRE(flash->flashing());
  sea.Seconds(0.5f);
  REQUIRE_FALSE(flash->flashing());

  bar.SetFloat("_Cutoff", 0.9f);  // healed
  sea.scene.Step();
  CHECK_FALSE(flash->flashing());

  // A window stops the world; a bought level lowers the fill fraction there.
  hl::Time::SetTimeScale(0.f);
  bar.SetFloat("_Cutoff", 0.7f);
  sea.scene.Step();
  CHECK_FALSE(flash->flashing());
  // The time scale is shared beyond this scene, so it must go back to 1. The step after it shows
  // that the drop made during the stop is not taken for a hit later.
  hl::Time::SetTimeScale(1.f);
  sea.scene.Step();
  CHECK_FALSE(flash->flashing());
}
