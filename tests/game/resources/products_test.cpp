/*
 * Follows single products from their appearance in the scene to their removal. A product waits a
 * random delay, adds one to its UserData total, then flies for about 0.3 s to a point above the
 * hero and is destroyed. The cases step the scene frame by frame to catch the moment of counting,
 * and check that a product taken away early never counts.
 */
#include <doctest/doctest.h>

#include <string>

#include "engine/physics/rigidbody.h"
#include "game/foundation/user_data.h"
#include "game/resources/products.h"
#include "tests/game/resources/island_rig.h"

using game::UserData;
using island_test::IslandRig;
using island_test::Near;

TEST_CASE("a product counts itself into the bag, then flies to where the hero stood, one unit up") {
  struct Case {
    const char* templ;
    const char* name;
    // Reads the total this product adds to. It is a function pointer so that the loop below can
    // ask again after each frame.
    int (*count)();
    // Bounds of the random delay in seconds: 1.5 to 2.5 for the popping products, 0.8 to 1.2 for
    // tomato and corn.
    double earliest, latest;
  };
  for (const Case& c : {Case{"Prefabs/ThanhPham/AppleThanhPham", "AppleThanhPham", &UserData::AppleAmount, 1.5, 2.5},
                        Case{"Prefabs/ThanhPham/Wood", "Wood", &UserData::WoodAmount, 1.5, 2.5},
                        Case{"Prefabs/ThanhPham/Crystal", "Crystal", &UserData::CrystalAmount, 1.5, 2.5},
                        Case{"Prefabs/ThanhPham/Tomato", "Tomato", &UserData::TomatoAmount, 0.8, 1.2},
                        Case{"Prefabs/ThanhPham/Corn", "Corn", &UserData::CornAmount, 0.8, 1.2}}) {
    CAPTURE(c.name);
    IslandRig rig(std::string(R"json({"template": ")json") + c.templ + R"json(", "transform": {"position": [0, 1, 0]}})json");
    REQUIRE(rig.loaded);
    hl::GameObject& product = rig.Object(c.name);
    // Turns false once the object is destroyed, which the plain reference cannot show.
    const hl::Handle<hl::GameObject> handle(&product);
    const double born = rig.scene.time();
    game::Player& hero = rig.hero();
    hero.transform().SetPosition({6.f, 0.f, 0.f});
    hl::Vec3 stood = hero.transform().position();
    while (c.count() == 0 && rig.scene.time() < born + 3.0) {
      // Taken before the step, so when the loop ends it holds the place the hero had in the very
      // frame the product was counted. After 1.5 s he has run 90 x 0.05 = 4.5 units, so aiming at
      // his first position would miss.
      stood = hero.transform().position();
      rig.scene.Step();
      // The hero keeps running; the product aims where he was when it set off.
      hero.transform().SetPosition(hero.transform().position() + hl::Vec3{0.05f, 0.f, 0.f});
    }
    const double collected = rig.scene.time() - born;
    // Counting is seen only at frame ends, so the margin is a little more than one frame of 1/60
    // s.
    CHECK(collected >= c.earliest - 0.02);
    CHECK(collected <= c.latest + 0.02);
    CHECK(c.count() == 1);
    const hl::Vec3 aim = stood + hl::Vec3{0.f, 1.f, 0.f};
    // Tomato and corn have no such component and skip this part. For the others, physics and
    // collision have to be off by now so that they do not disturb the flight.
    if (auto* popping = product.GetComponent<game::PoppingProduct>()) {
      CHECK(popping->myRigid->isKinematic());
      CHECK_FALSE(popping->meshCollider->enabled());
      CHECK(popping->myRigid->mass() >= 5.f);
      CHECK(popping->myRigid->mass() <= 19.f);
    }
    // In the bag before it lands: still flying, already counted.
    rig.Seconds(0.15f);
    REQUIRE(handle);
    rig.Seconds(0.14f);
    REQUIRE(handle);
    CHECK(Near(product.transform().position(), aim, 0.05f));
    rig.Seconds(0.05f);
    CHECK_FALSE(handle);
    CHECK(c.count() == 1);
  }
}

TEST_CASE("a product removed before its delay ends adds nothing") {
  IslandRig rig(R"json({"template": "Prefabs/ThanhPham/AppleThanhPham"}, {"template": "Prefabs/ThanhPham/Tomato"})json");
  hl::Destroy(&rig.Object("AppleThanhPham"));
  hl::GameObject& tomato = rig.Object("Tomato");
  tomato.SetActive(false);
  rig.Seconds(3.f);
  // Switching off ends the delay for good: 3 s more is well past the longest wait of 1.2 s, and
  // still nothing is counted.
  tomato.SetActive(true);
  rig.Seconds(3.f);
  CHECK(UserData::AppleAmount() == 0);
  CHECK(UserData::TomatoAmount() == 0);
}

TEST_CASE("a popping product is thrown off by its own explosion") {
  IslandRig rig(R"json({"template": "Prefabs/ThanhPham/Crystal", "transform": {"position": [0, 2, 0]}})json");
  auto& crystal = rig.Get<game::TheCrystal>("Crystal");
  rig.Seconds(0.1f);
  // Centred on itself, the push is straight up and strong: mass x 900 as a force, every mass alike.
  CHECK(crystal.myRigid->velocity().y > 5.f);
  CHECK(crystal.transform().position().y > 2.f);
}
