/*
 * Checks when trigger hooks fire, on which components and in what order. Each test builds a small
 * scene, lets TouchLog components write into one shared list, steps the scene and compares the
 * whole list, so a missing, extra or misplaced call fails. The list is declared before the scene
 * in each test because locals are destroyed in reverse order, and the logs hold a plain pointer to
 * it.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "physics_support.h"

using namespace hl;
using namespace physics_test;

namespace {

// Writes "<own object>.<hook>(<other object>)" for every trigger hook it receives.
struct TouchLog : Component {
  // Not owned. Note dereferences it unchecked, so it must be set and must outlive the component.
  std::vector<std::string>* lines = nullptr;
  explicit TouchLog(std::vector<std::string>* out) : lines(out) {}
  void Note(const char* hook, Collider& other) {
    lines->push_back(gameObject().name() + "." + hook + "(" + other.gameObject().name() + ")");
  }
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerStay(Collider& other) override { Note("stay", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }
};

// Switches its own object off on the first touch, as a spent rocket does.
struct SpendOnTouch : Component {
  // This runs in the middle of hook delivery, so components added later to the same object do not
  // hear the touch.
  void OnTriggerEnter(Collider&) override { gameObject().SetActive(false); }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_CASE("a mover walking through a zone gets enter once, stay while inside and exit when out") {
  Lines lines;
  Scene scene;
  GameObject* zone = Place(scene, "zone", {0.f, 1.f, 0.f});
  // The zone spans x from -1 to 1 and y from 0 to 2.
  AddBox(zone, {2.f, 2.f, 2.f}, true);
  zone->AddComponent<TouchLog>(&lines);
  GameObject* hero = Place(scene, "hero", {-5.f, 0.f, 0.f});
  auto* mover = hero->AddComponent<CharacterController>();
  mover->SetCenter({0.f, 1.f, 0.f});
  hero->AddComponent<TouchLog>(&lines);

  // The hero is still at x = -5, well outside, so nothing may be written yet.
  scene.Step();
  CHECK(lines.empty());
  mover->Move({5.f, 0.f, 0.f});
  // One move, then three steps: the first gives the enter and the other two give a stay each. No
  // stay comes in the same step as the enter.
  scene.Step(3);
  CHECK(lines == Lines{"zone.enter(hero)", "hero.enter(zone)", "zone.stay(hero)", "hero.stay(zone)",
                       "zone.stay(hero)", "hero.stay(zone)"});
  lines.clear();
  mover->Move({5.f, 0.f, 0.f});
  // The hero is now at x = 5. The second step shows that the exit is not repeated and no stay
  // follows it.
  scene.Step(2);
  CHECK(lines == Lines{"zone.exit(hero)", "hero.exit(zone)"});
}

TEST_CASE("a touch reports only when one side is a trigger and one side moves by physics") {
  enum Mover { None, Body, KinematicBody, Controller };
  struct Case {
    const char* what;
    bool firstTrigger;
    Mover firstMover;
    bool secondTrigger;
    Mover secondMover;
    bool reported;
  };
  const Case cases[] = {
      {"two static colliders, one a trigger", true, None, false, None, false},
      {"a trigger and a body", true, None, false, Body, true},
      {"a trigger and a kinematic body", true, None, false, KinematicBody, true},
      {"a trigger on a kinematic body and a static collider", true, KinematicBody, false, None, true},
      {"a trigger and a mover", false, Controller, true, None, true},
      {"two triggers, one on a body", true, Body, true, None, true},
      {"two solids, both on bodies", false, Body, false, Body, false},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    Lines lines;  // outlives the scene, whose teardown ends touches too
    Scene scene;
    auto make = [&](const char* name, float x, bool trigger, Mover mover) {
      GameObject* o = Place(scene, name, {x, 0.f, 0.f});
      // A controller touches as a collider in its own right, so it gets no sphere and the trigger
      // flag is not used for it.
      if (mover == Controller) {
        o->AddComponent<CharacterController>();
      } else {
        AddSphere(o, 1.f, trigger);
      }
      if (mover == Body || mover == KinematicBody) {
        auto* body = o->AddComponent<Rigidbody>();
        // Without gravity the body stays where it was placed, so the overlap depends only on the
        // positions given.
        body->SetUseGravity(false);
        body->SetIsKinematic(mover == KinematicBody);
      }
      o->AddComponent<TouchLog>(&lines);
    };
    make("first", 0.f, c.firstTrigger, c.firstMover);
    // Two spheres of radius 1 with centres 0.5 apart overlap deeply, so a case without a report is
    // down to the rule and not to distance.
    make("second", 0.5f, c.secondTrigger, c.secondMover);
    scene.Step();
    if (c.reported) {
      // The object made first hears first, whichever side holds the trigger or the body.
      CHECK(lines == Lines{"first.enter(second)", "second.enter(first)"});
    } else {
      CHECK(lines.empty());
    }
  }
}

TEST_CASE("when one side is destroyed or switched off, the other side gets its exit and nothing breaks") {
  struct Case {
    const char* what;
    bool destroy;
  };
  for (const Case& c : {Case{"destroyed", true}, Case{"deactivated", false}}) {
    CAPTURE(c.what);
    Lines lines;  // outlives the scene, whose teardown ends touches too
    Scene scene;
    GameObject* ground = Place(scene, "ground", {0.f, 0.f, 0.f});
    AddBox(ground, {10.f, 1.f, 10.f});
    ground->AddComponent<TouchLog>(&lines);
    // The ground's top is at 0.5 and the rocket's sphere spans y from 0.2 to 0.8, so they overlap
    // from the start.
    GameObject* rocket = Place(scene, "rocket", {0.f, 0.5f, 0.f});
    AddSphere(rocket, 0.3f, true);
    rocket->AddComponent<Rigidbody>()->SetIsKinematic(true);
    rocket->AddComponent<TouchLog>(&lines);
    scene.Step();
    REQUIRE(lines == Lines{"ground.enter(rocket)", "rocket.enter(ground)"});
    lines.clear();
    if (c.destroy) {
      Destroy(rocket);
    } else {
      rocket->SetActive(false);
    }
    scene.Step(2);
    // A destroyed rocket still takes part in one more round of stays before the exit, while a
    // deactivated one is gone before the next step. In both cases only the ground hears the exit.
    const Lines expected = c.destroy ? Lines{"ground.stay(rocket)", "rocket.stay(ground)", "ground.exit(rocket)"}
                                     : Lines{"ground.exit(rocket)"};
    CHECK(lines == expected);
  }
}

TEST_CASE("a trigger that switches itself off on contact ends the touch at once") {
  Lines lines;
  Scene scene;
  GameObject* ship = Place(scene, "ship", {0.f, 0.f, 0.f});
  AddSphere(ship, 1.f);
  ship->AddComponent<TouchLog>(&lines);
  GameObject* rocket = Place(scene, "rocket", {0.5f, 0.f, 0.f});
  AddSphere(rocket, 0.3f, true);
  rocket->AddComponent<Rigidbody>()->SetIsKinematic(true);
  rocket->AddComponent<SpendOnTouch>();
  rocket->AddComponent<TouchLog>(&lines);
  // The extra steps show that no stay and no second enter follow once the rocket is off.
  scene.Step(3);
  // The ship was made first and hears first; the rocket's own log never hears, since the rocket
  // switched off in an earlier component of its object.
  CHECK(lines == Lines{"ship.enter(rocket)", "ship.exit(rocket)"});
  CHECK_FALSE(rocket->activeInHierarchy());
}

TEST_CASE("hooks reach every component of the collider's object and of its body's object") {
  Lines lines;
  Scene scene;
  GameObject* zone = Place(scene, "zone", {0.f, 0.f, 0.f});
  AddSphere(zone, 1.f, true);
  zone->AddComponent<TouchLog>(&lines);
  zone->AddComponent<TouchLog>(&lines);
  GameObject* boat = Place(scene, "boat", {0.5f, 0.f, 0.f});
  boat->AddComponent<Rigidbody>()->SetUseGravity(false);
  boat->AddComponent<TouchLog>(&lines);
  // The collider sits on the child and the Rigidbody on the parent, so the touch concerns two
  // objects on this side.
  GameObject* hull = scene.CreateGameObject("hull", &boat->transform());
  AddSphere(hull, 0.5f);
  hull->AddComponent<TouchLog>(&lines);
  scene.Step();
  // The zone has two logs, hence its line twice. Both name the hull, because the hook receives the
  // collider and not the body. The collider's own object hears before the body's object.
  CHECK(lines == Lines{"zone.enter(hull)", "zone.enter(hull)", "hull.enter(zone)", "boat.enter(zone)"});
}

TEST_CASE("colliders of one body never report touching each other") {
  Lines lines;
  Scene scene;
  GameObject* boat = Place(scene, "boat", {0.f, 0.f, 0.f});
  boat->AddComponent<Rigidbody>()->SetUseGravity(false);
  AddSphere(boat, 1.f, true);
  boat->AddComponent<TouchLog>(&lines);
  GameObject* mast = scene.CreateGameObject("mast", &boat->transform());
  // A trigger and a solid overlap here and a body is present, which would be reported if the two
  // did not share that body.
  AddSphere(mast, 1.f);
  mast->AddComponent<TouchLog>(&lines);
  scene.Step(2);
  CHECK(lines.empty());
}

TEST_CASE("a body falling into a zone is reported by the physics step that brings it in") {
  Lines lines;
  Scene scene;
  GameObject* zone = Place(scene, "zone", {0.f, 0.f, 0.f});
  AddBox(zone, {4.f, 1.f, 4.f}, true);
  zone->AddComponent<TouchLog>(&lines);
  GameObject* crate = Place(scene, "crate", {0.f, 1.2f, 0.f});
  AddBox(crate, {0.5f, 0.5f, 0.5f});
  crate->AddComponent<Rigidbody>();
  int frames = 0;
  // The loop stops at the first line written, so no stay can follow the enter. The limit of 120
  // makes a missing report fail the REQUIRE below instead of looping forever.
  while (lines.empty() && frames < 120) {
    scene.Step();
    ++frames;
  }
  REQUIRE(lines == Lines{"zone.enter(crate)"});
  // The crate's bottom must have crossed from 0.95 to the zone's top at 0.5 by free fall.
  CHECK(frames > 10);
  // The gap is 0.45, which takes about 0.3 seconds to fall under Earth gravity. The bounds leave
  // room on both sides of that instead of fixing one exact frame.
  CHECK(frames < 25);
}
