/*
 * Covers butchering, meat, return and wandering of the animals, and the landed fish.
 * ShowAttackedEffect marks an animal dead at once, but the blow lands about 0.7 s later: the model
 * is hidden, the tag removed and the meat dropped. The object itself stays in the scene and comes
 * back at its home after a random pause. Meat and fish add themselves to UserData after their own
 * delays, so the cases wait those out before reading totals.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "game/foundation/user_data.h"
#include "game/resources/the_chicken.h"
#include "game/resources/the_chicken_meat.h"
#include "tests/game/resources/island_rig.h"

using game::TheChicken;
using game::UserData;
using island_test::IslandRig;
using island_test::Near;

namespace {

// Builds one entry for the rig's object list. The name is passed in so that a case can find the
// animal whatever its template is called.
std::string AnimalAt(const char* templ, const char* name, hl::Vec3 at) {
  char position[96];
  std::snprintf(position, sizeof position, "[%g, %g, %g]", at.x, at.y, at.z);
  return std::string(R"({"template": ")") + templ + R"(", "name": ")" + name + R"(", "transform": {"position": )" +
         position + "}}";
}

// What differs between the two kinds. Both run on the same TheChicken component, so the cases can
// treat them alike.
struct Animal {
  const char* templ;
  const char* cry;
  const char* meat;
  int pieces;
  int (*count)();
};

const Animal kChicken{"Prefabs/Animal/Chicken", "SE_0_chicken", "ChickenMeat", 2, &UserData::ChickenAmount};
const Animal kPig{"Prefabs/Animal/Pig", "SE_Pig", "Pork", 4, &UserData::PorkAmount};

}  // namespace

TEST_CASE("a butchered animal vanishes with a hit effect and gives its meat once; only the hero's blow makes it cry") {
  for (const Animal& kind : {kChicken, kPig}) {
    for (const bool byHero : {true, false}) {
      CAPTURE(kind.templ);
      CAPTURE(byHero);
      IslandRig rig(AnimalAt(kind.templ, "Animal", {0, 0, 0}));
      REQUIRE(rig.loaded);
      // With vibration off the blow leaves a log line instead, which is counted below to show that
      // it was asked for exactly once.
      UserData::SetIsVibrate(false);
      TheChicken& animal = rig.Get<TheChicken>("Animal");
      rig.Seconds(0.5f);
      animal.ShowAttackedEffect(byHero);
      // Dead from the request on, long before the blow lands. This is what makes a second request
      // void.
      CHECK(animal.wasDie());
      // The step asked for before the request is the last one.
      rig.scene.Step();
      const hl::Vec3 struck = animal.transform().position();

      // The harvester's swing: the animal stands still and can still be found, but a second
      // request changes nothing.
      rig.Seconds(0.58f);
      // About 0.6 s after the request, so the blow has not landed yet.
      CHECK(Near(animal.transform().position(), struck));
      CHECK(animal.gameObject().CompareTag("Animal"));
      CHECK(rig.CountNamed(kind.meat) == 0);
      // Passes true even in the run where a companion struck first: if this request counted, that
      // run would hear a cry.
      animal.ShowAttackedEffect(true);

      rig.Seconds(0.15f);
      // Now 0.75 s after the request. Without its tag the animal can no longer be found as prey,
      // and its kinematic body stays put while it is away.
      CHECK(animal.gameObject().CompareTag("Untagged"));
      CHECK_FALSE(animal.animator->gameObject().activeSelf());
      CHECK(animal.rig->isKinematic());
      CHECK(rig.CountNamed(kind.meat) == kind.pieces);
      CHECK(rig.CountNamed("AttackEffect") == 1);
      CHECK(rig.log.Count("NO VIBRATE !!!") == 1);
      CHECK(rig.SoundsOf(kind.cry) == (byHero ? 1u : 0u));

      // Long enough for the meat to be collected, and still short of the earliest return, 5 s
      // after the blow lands.
      rig.Seconds(3.f);
      CHECK(kind.count() == kind.pieces);
      CHECK(rig.CountNamed(kind.meat) == 0);
      CHECK(rig.SoundsOf(kind.cry) == (byHero ? 1u : 0u));
    }
  }
}

TEST_CASE("meat lands around the animal and each piece counts itself 0.8 to 1.2 s after it appears") {
  IslandRig rig(AnimalAt(kPig.templ, "Pig", {0, 0, 0}));
  REQUIRE(rig.loaded);
  TheChicken& pig = rig.Get<TheChicken>("Pig");
  pig.ShowAttackedEffect(false);
  // Runs to about the moment of the blow, then frame by frame, so that the time the meat appears
  // is known to the frame.
  rig.Until(rig.scene.time() + 0.7);
  while (rig.CountNamed("Pork") == 0) rig.scene.Step();
  const double dropped = rig.scene.time();
  for (const auto* piece : rig.All<game::TheChikenMeat>()) {
    const hl::Vec3 at = piece->transform().position();
    CHECK(std::fabs(at.x) <= 1.f + 1e-4f);
    CHECK(std::fabs(at.z) <= 1.f + 1e-4f);
  }
  // Just under the shortest delay of 0.8 s, so the pieces have landed but none has been counted.
  rig.Seconds(0.75f);
  // Landed from the jump, at most the spread of two further out.
  for (const auto* piece : rig.All<game::TheChikenMeat>()) {
    const hl::Vec3 at = piece->transform().position();
    CHECK(std::fabs(at.x) <= 3.f + 1e-4f);
    CHECK(std::fabs(at.z) <= 3.f + 1e-4f);
    CHECK(at.y == doctest::Approx(0.f).epsilon(1e-3));
  }
  CHECK(UserData::PorkAmount() == 0);
  // Just over the longest delay of 1.2 s, so all four pieces are in.
  rig.Until(dropped + 1.25);
  CHECK(UserData::PorkAmount() == 4);
}

TEST_CASE("a butchered animal comes back home 5 to 14 s later, wandering and ready to be butchered again") {
  IslandRig rig(AnimalAt(kChicken.templ, "Chicken", {4, 0, 2}));
  REQUIRE(rig.loaded);
  TheChicken& chicken = rig.Get<TheChicken>("Chicken");
  // Lets the chicken wander off first. Otherwise finding it at home later would prove nothing.
  rig.Seconds(2.f);
  CHECK_FALSE(Near(chicken.transform().position(), {4, 0, 2}));
  // Set by hand to show that the return clears both. Left set, they would still mark the animal as
  // taken.
  chicken.IsPlayerFocus = true;
  chicken.IsEdwardFocus = true;
  chicken.ShowAttackedEffect(false);
  const double struck = rig.scene.time();
  while (!chicken.gameObject().CompareTag("Untagged")) rig.scene.Step();
  while (chicken.wasDie() && rig.scene.time() < struck + 20.0) rig.scene.Step();
  // Leaves out the 0.7 s before the blow lands: a return 7.7 s after the request is 7 s away.
  const double away = rig.scene.time() - struck - 0.7;
  CHECK(away >= 5.0 - 0.02);
  CHECK(away <= 14.0 + 0.02);
  // The pause is a whole number of seconds, give or take a frame.
  CHECK(std::fabs(away - std::round(away)) < 0.02);
  CHECK(chicken.gameObject().CompareTag("Animal"));
  CHECK_FALSE(chicken.IsPlayerFocus);
  CHECK_FALSE(chicken.IsEdwardFocus);
  CHECK(chicken.animator->gameObject().activeSelf());
  CHECK_FALSE(chicken.rig->isKinematic());
  CHECK(chicken.lastAnim == "Walk");
  // The tolerance leaves room for the first steps of wandering, at most 1/60 unit a frame.
  CHECK(Near(chicken.transform().position(), {4, 0, 2}, 0.05f));

  chicken.ShowAttackedEffect(false);
  rig.Seconds(2.f);
  // Two pieces from each of the two butcherings. The 2 s cover the 0.7 s to the blow and the 1.2 s
  // until the last piece counts.
  CHECK(UserData::ChickenAmount() == 4);
}

TEST_CASE("an animal wanders at one unit a second and never further from home than its radius on either axis") {
  for (const float radius : {3.f, 1.f}) {
    CAPTURE(radius);
    IslandRig rig(AnimalAt(kPig.templ, "Pig", {-5, 0, 7}));
    REQUIRE(rig.loaded);
    TheChicken& pig = rig.Get<TheChicken>("Pig");
    pig.idleRadius = radius;
    hl::Vec3 last = pig.transform().position();
    int targets = 0;
    // The target in place when the radius is changed is only the starting point for comparison.
    // Checks begin with the next one picked.
    hl::Vec3 target = pig.nextMove;
    // Forty seconds at 60 frames a second.
    for (int frame = 0; frame < 60 * 40; ++frame) {
      rig.scene.Step();
      const hl::Vec3 at = pig.transform().position();
      CHECK(glm::length(at - last) <= 1.f / 60.f + 1e-4f);
      last = at;
      if (!Near(pig.nextMove, target, 1e-6f)) {
        ++targets;
        target = pig.nextMove;
        // Home is -5, 7, so these are the offsets from it. The limit holds per axis, which makes
        // the range a square and not a circle.
        CHECK(std::fabs(target.x + 5.f) <= radius);
        CHECK(std::fabs(target.z - 7.f) <= radius);
        CHECK(target.y == 0.f);
      }
    }
    // Makes sure the range checks above really ran.
    CHECK(targets >= 3);
  }
}

TEST_CASE("a landed fish counts itself into the bag 1.2 to 2 s after it appears and flies to the hero") {
  IslandRig rig(R"({"template": "Prefabs/ThanhPham/Clownfish", "transform": {"position": [2, 0, -5]}})");
  REQUIRE(rig.loaded);
  // The fish is destroyed at the end of its flight, which this handle can report.
  const hl::Handle<hl::GameObject> fish(&rig.Object("Clownfish"));
  const double born = rig.scene.time();
  while (UserData::FishAmount() == 0 && rig.scene.time() < born + 3.0) rig.scene.Step();
  const double collected = rig.scene.time() - born;
  CHECK(collected >= 1.2 - 0.02);
  CHECK(collected <= 2.0 + 0.02);
  CHECK(UserData::FishAmount() == 1);
  // Past the flight of about 0.3 s, after which the fish is gone and has not been counted twice.
  rig.Seconds(0.35f);
  CHECK_FALSE(fish);
  CHECK(UserData::FishAmount() == 1);
}
