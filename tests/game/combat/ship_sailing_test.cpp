// Sailing as a finger does it: quick flicks while the camera still glides, the sea's edges,
// the currents and the other hulls, through the real sea with scripted pointer input.

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "game/combat/hull.h"
#include "game/combat/rocket.h"
#include "game/foundation/user_data.h"
#include "tests/game/combat/ship_rig.h"

using game::PlayerBoat;
using hl::Vec2;
using hl::Vec3;
using ship_test::SeaScene;

namespace {

// Finger down on the ship, a short drag `way` (screen pixels, y up) and held still.
void Press(SeaScene& sea, Vec2 way) {
  const Vec2 at = sea.PixelOf(sea.Boat());
  sea.input().PointerDown(at.x, at.y);
  sea.scene.Step();
  sea.input().PointerMove(at.x + way.x * 80.f, at.y + way.y * 80.f);
  sea.scene.Step();
}

// The held finger moves `pixels` along `way` at `speed` pixels a second, one step a frame.
void Flick(SeaScene& sea, Vec2 way, float pixels, float speed) {
  const Vec2 from = sea.input().position();
  const int frames = static_cast<int>(std::ceil(pixels / (speed / 60.f)));
  for (int frame = 1; frame <= frames; ++frame) {
    const Vec2 to = from + way * (pixels * static_cast<float>(frame) / static_cast<float>(frames));
    sea.input().PointerMove(to.x, to.y);
    sea.scene.Step();
  }
}

void SetSeaOpen(SeaScene& sea, bool firstOpen) {
  sea.Object("SeaGroup/SeaLock0").SetActive(!firstOpen);
  for (const auto& object : sea.scene.objects()) {
    if (object && object->path() == "SeaGroup/SeaZone1") object->SetActive(firstOpen);
  }
}

float Along(Vec3 heading, Vec2 way) { return heading.x * way.x + heading.z * way.y; }

}  // namespace

TEST_CASE("a quick flick and hold turns the ship as surely as a slow one, while the camera still glides after her") {
  SeaScene sea;
  struct Case {
    std::string name;
    Vec3 start;
    Vec2 before, flick;  // on the screen: x right (east), y up (north)
  };
  // Open water clear of the currents and the enemy ships, with room for the flick's way.
  const Case cases[] = {{"back north", {15.f, 0.6f, -52.f}, {0.f, -1.f}, {0.f, 1.f}},
                        {"across to the west", {15.f, 0.6f, -52.f}, {0.f, -1.f}, {-1.f, 0.f}},
                        {"across to the east", {4.f, 0.6f, -50.f}, {0.f, -1.f}, {1.f, 0.f}},
                        {"back south", {15.f, 0.6f, -76.f}, {0.f, 1.f}, {0.f, -1.f}}};
  for (const Case& c : cases) {
    for (const float speed : {300.f, 900.f, 1200.f, 2000.f}) {
      CAPTURE(c.name);
      CAPTURE(speed);
      sea.PlaceBoat(c.start);
      Press(sea, c.before);
      sea.Seconds(2.f);
      REQUIRE(Along(sea.boat->direction, c.before) > 0.99f);
      Flick(sea, c.flick, 200.f, speed);
      sea.Seconds(0.25f);
      CHECK(Along(sea.boat->direction, c.flick) > 0.99f);
      CHECK(Along(sea.boat->child->transform().forward(), c.flick) > 0.9f);
      // She goes the new way for good.
      const Vec3 turned = sea.Boat();
      sea.Seconds(0.5f);
      CHECK(Along(sea.Boat() - turned, c.flick) > 2.f);
      CHECK(Along(sea.boat->direction, c.flick) > 0.99f);
      sea.Lift();
    }
  }
}

TEST_CASE("held against any edge, the steering target stays inside the sea and the ship answers a turn at once") {
  SeaScene sea;
  struct Case {
    std::string edge;
    Vec3 near;
    Vec2 into;  // towards the edge, on the screen
  };
  const Case cases[] = {{"west", {-17.f, 0.6f, -60.f}, {-1.f, 0.f}},
                        {"east", {17.f, 0.6f, -64.f}, {1.f, 0.f}},
                        {"south", {16.f, 0.6f, -87.f}, {0.f, -1.f}},
                        {"north (the first lock's zone)", {16.f, 0.6f, -51.f}, {0.f, 1.f}}};
  for (const Case& c : cases) {
    CAPTURE(c.edge);
    sea.PlaceBoat(c.near);
    Press(sea, c.into);
    sea.Seconds(5.f);
    const PlayerBoat::Bounds bounds = sea.boat->CurrentBounds();
    const Vec3 target = sea.boat->rigSmoothPosition;
    CHECK(target.x >= bounds.minX);
    CHECK(target.x <= bounds.maxX);
    CHECK(target.z >= bounds.minZ);
    CHECK(target.z <= bounds.maxZ);
    const Vec3 atEdge = sea.Boat();
    CHECK(std::abs(Along(atEdge - c.near, c.into)) > 2.f);
    // Straight back the other way: she leaves the edge within a quarter of a second.
    Flick(sea, -c.into, 160.f, 900.f);
    sea.Seconds(0.25f);
    CHECK(Along(sea.Boat() - atEdge, -c.into) > 0.5f);
    sea.Lift();
  }
}

TEST_CASE("a current carries the ship for good, and speeds her along when she sails with it") {
  SUBCASE("drifted across the first current, the next press sails on from where she came to rest") {
    SeaScene sea;
    sea.PlaceBoat({2.f, 0.6f, -75.f}, false);
    sea.Seconds(6.f);
    const Vec3 carried = sea.Boat();
    REQUIRE(carried.x > 12.f);
    Press(sea, {0.f, 1.f});
    sea.Seconds(0.5f);
    CHECK(sea.Boat().x > carried.x - 0.3f);
    CHECK(sea.Boat().z > carried.z + 1.f);
    sea.Lift();
  }
  SUBCASE("steering north with the second current, across the first one and outside them both") {
    SeaScene sea;
    SetSeaOpen(sea, true);
    struct Case {
      std::string where;
      Vec3 from;
      Vec2 way;
      float slowest, fastest;  // along the way she is steered
    };
    // The ship sails at 7; the second current runs north at 5 (x -18..-10, z -42..-26), the
    // first east at 6.
    const Case cases[] = {{"with the second current", {-14.f, 0.6f, -41.f}, {0.f, 1.f}, 10.f, 12.5f},
                          {"outside the currents", {4.f, 0.6f, -41.f}, {0.f, 1.f}, 6.5f, 7.2f},
                          {"against the first current", {10.f, 0.6f, -75.f}, {-1.f, 0.f}, 0.f, 2.5f}};
    for (const Case& c : cases) {
      CAPTURE(c.where);
      sea.PlaceBoat(c.from);
      Press(sea, c.way);
      // Up to full speed first.
      sea.Seconds(0.6f);
      const Vec3 from = sea.Boat();
      sea.Seconds(0.5f);
      const float speed = Along(sea.Boat() - from, c.way) / 0.5f;
      CHECK(speed >= c.slowest);
      CHECK(speed <= c.fastest);
      sea.Lift();
    }
  }
}

TEST_CASE("the ship meets enemy hulls as solids from every side, and sails off again") {
  SeaScene sea;
  game::EnemyBoat& enemy = sea.Enemy("SeaGroup/EnemyShips/EnemyShip 2");
  const Vec3 anchorage = enemy.firstPos;
  const std::optional<game::Hull> theirs = game::HullOf(enemy.gameObject(), enemy.child->transform().forward());
  REQUIRE(theirs);
  struct Case {
    std::string side;
    Vec3 offset;
    Vec2 into;
  };
  const Case cases[] = {{"from the east", {6.f, 0.f, 0.f}, {-1.f, 0.f}},
                        {"from the west", {-6.f, 0.f, 0.f}, {1.f, 0.f}},
                        {"from the south, at the bow", {0.f, 0.f, -8.f}, {0.f, 1.f}},
                        {"at a slant from the north-east", {4.f, 0.f, 7.f}, {-0.6f, -0.8f}}};
  for (const Case& c : cases) {
    CAPTURE(c.side);
    // Tough enough that the ship's own volleys do not sink it while she rams it.
    enemy.HP = 100000;
    sea.PlaceBoat(anchorage + c.offset);
    Press(sea, c.into);
    for (int frame = 0; frame < 150; ++frame) {
      sea.scene.Step();
      const std::optional<game::Hull> mine =
          game::HullOf(sea.boat->gameObject(), sea.boat->child->transform().forward());
      REQUIRE(mine);
      const std::optional<Vec2> overlap = game::PushOut(*mine, *theirs);
      CHECK_MESSAGE(!(overlap && glm::length(*overlap) > 0.05f), "frame " << frame);
    }
    // Rammed, the enemy keeps its anchorage.
    CHECK(glm::distance(enemy.transform().position(), anchorage) < 1e-3f);
    sea.Lift();
    // Turned away, she sails off at once.
    const Vec3 rammed = sea.Boat();
    Press(sea, -c.into);
    sea.Seconds(0.5f);
    CHECK(Along(sea.Boat() - rammed, -c.into) > 1.f);
    sea.Lift();
  }
}

TEST_CASE("the ship's bar shows her guns: empty as a volley goes off, full again once they have reloaded") {
  SeaScene sea;
  game::EnemyBoat& enemy = sea.Enemy("SeaGroup/EnemyShips/EnemyShip 1");
  auto fill = [&] { return sea.boat->fillSprite->material().GetFloat("_Cutoff"); };
  CHECK(fill() == doctest::Approx(1.f));
  sea.PlaceBoat(enemy.transform().position() + Vec3{-5.f, 0.f, 0.f}, false);
  sea.scene.Step();
  REQUIRE(sea.boat->isAttacking);
  const int fired = PlayerBoat::kFullHP - sea.boat->HP;
  CHECK(fired >= 1);
  CHECK(fired <= 4);
  CHECK(fill() < 0.05f);
  sea.Seconds(0.5f);
  CHECK(fill() > 0.3f);
  CHECK(fill() < 0.55f);
  // Reloaded: the next volley empties it again, and every rocket is still counted.
  float highest = 0.f;
  while (sea.boat->HP == PlayerBoat::kFullHP - fired && sea.scene.time() < 60.0) {
    highest = std::max(highest, fill());
    sea.scene.Step();
  }
  CHECK(highest > 0.95f);
  CHECK(fill() < 0.05f);
  CHECK(sea.boat->HP < PlayerBoat::kFullHP - fired);
}

TEST_CASE("every rocket of a volley ends within its flight time, through a sinking and a landing") {
  SeaScene sea;
  // When each rocket copy was first seen; none may outlive its volley's longest flight, 2 s.
  std::map<std::pair<std::uint32_t, std::uint32_t>, double> born;
  double oldest = 0.0;
  auto watch = [&](double seconds) {
    const double end = sea.scene.time() + seconds;
    while (sea.scene.time() < end) {
      sea.scene.Step();
      for (const auto& object : sea.scene.objects()) {
        if (!object || object.get() == sea.boat->rocketBase.get() || !object->GetComponent<game::TheRocket>()) continue;
        const hl::ObjectId id = object->id();
        const double first = born.emplace(std::make_pair(id.index, id.generation), sea.scene.time()).first->second;
        oldest = std::max(oldest, sea.scene.time() - first);
      }
    }
  };
  game::EnemyBoat& enemy = sea.Enemy("SeaGroup/EnemyShips/EnemyShip 1");
  sea.PlaceBoat(enemy.transform().position() + Vec3{-5.f, 0.f, 0.f}, false);
  watch(12.f);
  CHECK(enemy.wasDie);
  // Off to the far edge with volleys in the air as the ship lands on the first island.
  sea.Object("SeaGroup/SeaLock0").SetActive(false);
  sea.Object("SeaGroup/SeaLock1").SetActive(false);
  for (const auto& object : sea.scene.objects()) {
    if (object && object->path() == "SeaGroup/SeaZone2") object->SetActive(true);
  }
  game::EnemyBoat& last = sea.Enemy("SeaGroup/SeaZone2/EnemyShip 7");
  last.transform().SetPosition({4.f, 0.6f, -1.f});
  sea.PlaceBoat({0.f, 0.6f, -4.f});
  Press(sea, {0.f, 1.f});
  watch(4.f);
  REQUIRE(game::UserData::FocusIslandIndex() == 0);
  watch(2.5f);
  CHECK(born.size() > 10);
  CHECK(oldest <= 2.0 + 1.0 / 60.0);
  CHECK(sea.RocketsFlying() == 0);
}
