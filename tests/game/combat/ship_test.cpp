/*
 * Drives the player's ship through a simulated sea and checks steering, sailing limits, gunfire,
 * payment for new zones, landing and collisions with enemy ships. A case builds a scene, places
 * the ship, feeds it pointer events or direct calls, steps game time and then reads back
 * positions, HP, coins or active flags. Coins, the cleared flag and the island index sit in the
 * static game::UserData, outside the scene. Drags made by hand press first, step the scene once
 * and then move, so the press and the move arrive in separate frames.
 */
#include <doctest/doctest.h>

#include <algorithm>
#include <string>

#include "engine/render/renderer.h"
#include "engine/ui/ui_elements.h"
#include "game/characters/camera_follow.h"
#include "game/foundation/story_type.h"
#include "tests/game/characters/hero_rig.h"
#include "tests/game/combat/ship_rig.h"

using game::PlayerBoat;
using hl::Vec3;
using ship_test::SeaScene;

TEST_CASE("the ship sails the way the finger drags, speeds up to 7 a second and stops when it lifts") {
  SeaScene sea;
  // Clear of the currents, which carry a ship along whatever the finger does.
  sea.PlaceBoat({16.f, 0.6f, -64.f});
  // Measured from the place before the drag, so later distances count the speeding up as well.
  const Vec3 start = sea.Boat();
  sea.DragNorth(80.f);
  CHECK(sea.boat->direction.z > 0.99f);
  CHECK_FALSE(sea.boat->childWave->enabled());
  // Taken once childWave is off, so it serves twice: the model must still be here after a second
  // of steering and must have left it after the finger lifts.
  const Vec3 bob = sea.boat->child->transform().localPosition();
  sea.Seconds(1.f);
  // The idle bobbing holds while she is steered.
  CHECK(sea.boat->child->transform().localPosition() == bob);
  // At a steady 7 a second she would cover 7 in this second. Falling short of 7 shows that the
  // speed builds up, while more than 3 shows that it builds quickly.
  const Vec3 sailed = sea.Boat();
  CHECK(sailed.z - start.z > 3.f);
  CHECK(sailed.z - start.z < 7.f);
  CHECK(sailed.y == doctest::Approx(start.y));
  CHECK(sea.boat->increaseSpeed == doctest::Approx(7.f).epsilon(0.01));
  // The model has turned to the north; the ship's own object keeps its heading for the camera.
  CHECK(sea.boat->child->transform().forward().z > 0.9f);
  // Holding still keeps her going at full speed.
  sea.Seconds(0.5f);
  // Half a second at 7 a second is 3.5. Doctest widens the tolerance with the value: 0.08 * (1 +
  // 3.5) = 0.36 either way.
  CHECK(sea.Boat().z - sailed.z == doctest::Approx(3.5f).epsilon(0.08));

  sea.Lift();
  // Compared exactly: the direction has to be reset to zero on release, not eased towards it.
  CHECK(sea.boat->direction == Vec3{0.f});
  CHECK(sea.boat->childWave->enabled());
  // Taken after the lift, so the check below measures drifting on, not the movement before the
  // release.
  const Vec3 stopped = sea.Boat();
  sea.Seconds(0.5f);
  CHECK(glm::length(sea.Boat() - stopped) < 1e-3f);
  CHECK(sea.boat->child->transform().localPosition() != bob);
}

TEST_CASE("a tap without movement, or a drag in the top 15 % of the screen, does not move the ship") {
  SeaScene sea;
  const Vec3 start = sea.Boat();
  // Doctest runs the case again for each subcase, so both start from a new scene and both end at
  // the shared distance check. The finger stays down here for the full second; without a move it
  // gives no direction.
  SUBCASE("a tap") {
    const hl::Vec2 at = sea.PixelOf(start);
    sea.input().PointerDown(at.x, at.y);
    sea.Seconds(1.f);
    CHECK(sea.boat->direction == Vec3{0.f});
  }
  SUBCASE("a drag up where the interface is") {
    // The band starts at 0.85 * 1136 = 965.6. The press at 977 and its end at 1017 both lie inside
    // it, so the drag never touches water where steering counts.
    const float top = 0.86f * 1136.f;
    sea.input().PointerDown(300.f, top);
    sea.scene.Step();
    sea.input().PointerMove(300.f, top + 40.f);
    sea.Seconds(1.f);
  }
  CHECK(glm::length(sea.Boat() - start) < 1e-3f);
}

TEST_CASE("a drag that begins on a button is the button's; one that begins on open water steers") {
  SeaScene sea;
  sea.PlaceBoat({16.f, 0.6f, -64.f});
  // A button beside the ship, well below the top band where the ship ignores the finger.
  const hl::Vec2 ship = sea.PixelOf(sea.Boat());
  hl::GameObject* button = sea.scene.CreateGameObject("Button", &sea.Object("UI").transform());
  hl::UiRect* rect = button->AddComponent<hl::UiRect>();
  rect->SetSize({120.f, 120.f});
  button->AddComponent<hl::UiSprite>()->SetSpriteName("btn_on");
  button->AddComponent<hl::UiButton>();
  struct Case {
    std::string where;
    float offset;  // the press's distance left of the ship, in pixels
    // Also the opposite of what OverInterface must report for the press.
    bool sails;
  };
  const Case cases[] = {{"on the button", 200.f, false}, {"on open water", 60.f, true}};
  for (const Case& c : cases) {
    CAPTURE(c.where);
    const hl::Vec2 press{ship.x - c.offset, ship.y};
    // Subtracting half of a 640 by 1136 screen turns a pixel position into an offset from the
    // centre. The button stands 200 left of the ship and is 120 wide, so a press 200 left lands on
    // it and one 60 left misses it.
    rect->SetAnchoredPosition(hl::Vec2{ship.x - 200.f, ship.y} - hl::Vec2{320.f, 568.f});
    // Proves the set-up first; without it, a misplaced button would look like a steering error.
    REQUIRE(sea.OverInterface(press) == !c.sails);
    const Vec3 start = sea.Boat();
    sea.input().PointerDown(press.x, press.y);
    sea.scene.Step();
    sea.input().PointerMove(press.x, press.y + 80.f);
    sea.Seconds(1.f);
    CHECK((sea.boat->direction.z > 0.99f) == c.sails);
    CHECK((sea.Boat().z - start.z > 3.f) == c.sails);
    sea.Lift();
    // The ship's pixel position was worked out once before the loop, so she has to go back for the
    // next press to keep its distance from her.
    sea.PlaceBoat(start);
  }
}

TEST_CASE("the ship stays inside the zones paid for; an opened zone widens the sea northwards") {
  SeaScene sea;
  hl::GameObject& lock0 = sea.Object("SeaGroup/SeaLock0");
  hl::GameObject& lock1 = sea.Object("SeaGroup/SeaLock1");
  struct Case {
    bool firstOpen, secondOpen;
    // The largest z she may reach with this combination of locks.
    float farEdge;
  };
  const Case cases[] = {{false, false, -48.f}, {true, false, -16.f}, {true, true, 0.f}};
  for (const Case& c : cases) {
    CAPTURE(c.farEdge);
    // An active lock object means that its zone is still closed, hence the negation.
    lock0.SetActive(!c.firstOpen);
    lock1.SetActive(!c.secondOpen);
    // Well out to the east, clear of enemy ships and the island.
    sea.PlaceBoat({18.f, 0.6f, c.farEdge - 6.f});
    // The slanted drag tests two limits at once: from 6 south of the far edge and 2 west of x =
    // 20, three seconds are enough to reach both.
    sea.DragNorth(80.f, 20.f);
    sea.Seconds(3.f);
    CHECK(sea.Boat().z == doctest::Approx(c.farEdge).epsilon(0.001));
    CHECK(sea.Boat().x == doctest::Approx(20.f).epsilon(0.001));
    // The steering target waits at the edge with her.
    CHECK(sea.boat->rigSmoothPosition.z <= c.farEdge);
    CHECK(sea.boat->rigSmoothPosition.x <= 20.f);
    sea.Lift();
  }
}

TEST_CASE("a ship left to drift in a current comes to rest inside the sea it may sail") {
  SeaScene sea;
  struct Case {
    Vec3 at;
    bool firstOpen;
  };
  // Both ends and the middle of the first current, and the far end of the second one.
  const Case cases[] = {{{-16.f, 0.6f, -75.f}, false},
                        {{0.f, 0.6f, -75.f}, false},
                        {{11.f, 0.6f, -73.f}, false},
                        {{-14.f, 0.6f, -29.f}, true}};
  hl::GameObject& lock0 = sea.Object("SeaGroup/SeaLock0");
  hl::GameObject* zone1 = nullptr;
  for (const auto& object : sea.scene.objects()) {
    // SeaZone1 may still be hidden, so it is searched for in the scene's full list, which holds
    // inactive objects too.
    if (object && object->path() == "SeaGroup/SeaZone1") zone1 = object.get();
  }
  REQUIRE(zone1);
  for (const Case& c : cases) {
    CAPTURE(c.at.x);
    CAPTURE(c.at.z);
    lock0.SetActive(!c.firstOpen);
    // Lock and zone are switched together, as paying does, so that the second current's case runs
    // in an opened zone.
    zone1->SetActive(c.firstOpen);
    sea.PlaceBoat(c.at, false);
    sea.Seconds(10.f);
    // Read after the locks are set, because the bounds follow from which of them are open.
    const PlayerBoat::Bounds bounds = sea.boat->CurrentBounds();
    CHECK(sea.Boat().x >= bounds.minX);
    CHECK(sea.Boat().x <= bounds.maxX);
    CHECK(sea.Boat().z >= bounds.minZ);
    CHECK(sea.Boat().z <= bounds.maxZ);
    // Carried clear of the current, the ship has come to rest.
    CHECK(glm::length(sea.boat->rig->velocity()) < 0.05f);
  }
}

TEST_CASE("when a zone opens, the way built up against its old edge is dropped") {
  SeaScene sea;
  sea.PlaceBoat({18.f, 0.6f, -52.f});
  sea.DragNorth(80.f, 20.f);
  sea.Seconds(3.f);
  REQUIRE(sea.Boat().z == doctest::Approx(-48.f));
  // The steering target has to be pinned at the old edge before the unlock, or the case would not
  // exercise the build-up it is about.
  REQUIRE(sea.boat->rigSmoothPosition.z == doctest::Approx(-48.f));

  // The finger is still held down here, so a target left ahead of the ship would pull her on at
  // once.
  sea.Object("SeaGroup/SeaLock0").SetActive(false);
  sea.boat->FixMovingFastAfterUnlock();
  CHECK(sea.boat->StopMoving);
  // The target is put exactly on the ship, leaving no distance to catch up. StopMoving then holds
  // her for a moment: she has not moved after 0.1 s, and the hold is over by 0.3 s.
  CHECK(sea.boat->rigSmoothPosition == sea.Boat());
  sea.Seconds(0.1f);
  CHECK(sea.Boat().z == doctest::Approx(-48.f));
  // A moment later the held finger sails on from the old edge, not from far ahead.
  sea.Seconds(0.2f);
  CHECK_FALSE(sea.boat->StopMoving);
  sea.input().PointerMove(sea.input().position().x, sea.input().position().y + 40.f);
  sea.Seconds(0.5f);
  CHECK(sea.Boat().z > -48.f);
  // The old edge plus 3.5, which is half a second at the full 7 a second. A leap towards a target
  // far ahead would overshoot it.
  CHECK(sea.Boat().z < -44.5f);
}

TEST_CASE("paying the first sea lock from the ship opens the next zone, and the ship sails into it") {
  SeaScene sea;
  hl::GameObject& lock = sea.Object("SeaGroup/SeaLock0");
  sea.PlaceBoat({0.f, 0.6f, -51.f});
  sea.DragNorth(80.f);
  sea.Seconds(1.f);
  sea.Lift();
  // She starts 3 south of the edge at -48 and covers more than 3 in the first second, so she must
  // be lying against it by now, within reach of the lock.
  REQUIRE(sea.Boat().z > -48.05f);
  REQUIRE(glm::distance(sea.Boat(), lock.transform().position()) < 7.f);
  // Being near is not enough: the lock stays until there are coins to pay with.
  CHECK(lock.activeSelf());

  game::UserData::SetCoins(120);
  sea.Seconds(2.f);
  CHECK_FALSE(lock.activeSelf());
  // The lock costs 100, so 120 coins leave 20.
  CHECK(game::UserData::Coins() == 20);
  CHECK(sea.Object("SeaGroup/SeaZone1").activeSelf());
  CHECK(sea.boat->CurrentBounds().maxZ == PlayerBoat::kSecondZone.maxZ);

  sea.DragNorth(80.f);
  sea.Seconds(1.f);
  // More than 3 past the old edge at -48, which only the wider bounds allow.
  CHECK(sea.Boat().z > -45.f);
}

TEST_CASE("a new player's first zone: two enemy ships sunk by the ship's own fire pay for the first lock") {
  SeaScene sea;
  hl::GameObject& lock = sea.Object("SeaGroup/SeaLock0");
  for (const char* name : {"SeaGroup/EnemyShips/EnemyShip 1", "SeaGroup/EnemyShips/EnemyShip 2"}) {
    CAPTURE(name);
    game::EnemyBoat& enemy = sea.Enemy(name);
    // Read afresh for each enemy, so the check below sees that ship's reward alone.
    const int coins = game::UserData::Coins();
    sea.PlaceBoat(enemy.transform().position() + Vec3{5.f, 0.f, 0.f}, false);
    // Caps the fight at 30 s of game time. If the enemy never sinks, the loop still ends and the
    // REQUIRE after it reports the failure.
    const double start = sea.scene.time();
    while (!enemy.wasDie && sea.scene.time() < start + 30.0) sea.scene.Step();
    REQUIRE(enemy.wasDie);
    // The coins are counted a while after the sinking, which leaves the reward time to be paid
    // out.
    sea.Seconds(2.5f);
    CHECK(game::UserData::Coins() - coins == 50);
  }
  // Two rewards of 50 make exactly the price of the lock, so the balance has to end at 0.
  REQUIRE(game::UserData::Coins() == 100);

  sea.PlaceBoat({0.f, 0.6f, -53.f});
  sea.DragNorth(80.f);
  sea.Seconds(1.5f);
  sea.Lift();
  sea.Seconds(2.f);
  CHECK_FALSE(lock.activeSelf());
  CHECK(game::UserData::Coins() == 0);
  CHECK(sea.Object("SeaGroup/SeaZone1").activeSelf());
}

TEST_CASE("an enemy ship within 6 draws volleys of 1 to 4 rockets, one volley per reload, each rocket costing 1 HP") {
  SeaScene sea;
  game::EnemyBoat& enemy = sea.Enemy("SeaGroup/EnemyShips/EnemyShip 1");
  const Vec3 at = enemy.transform().position();

  // Reach is measured to the enemy's hull, 1.6 from its middle abeam.
  sea.PlaceBoat(at + Vec3{-8.f, 0.f, 0.f}, false);
  for (int frame = 0; frame < 120; ++frame) {
    sea.scene.Step();
    // Checked after each frame, so that an attack which starts and ends between two longer waits
    // cannot go unnoticed.
    REQUIRE_FALSE(sea.boat->isAttacking);
  }
  CHECK(sea.boat->HP == PlayerBoat::kFullHP);

  sea.PlaceBoat(at + Vec3{-7.f, 0.f, 0.f}, false);
  sea.scene.Step();
  REQUIRE(sea.boat->isAttacking);
  const int volley = sea.RocketsFlying();
  CHECK(volley >= 1);
  CHECK(volley <= 4);
  // HP works as a rocket count: the loss equals the number of rockets in the air, with no hit on
  // the ship needed.
  CHECK(sea.boat->HP == PlayerBoat::kFullHP - volley);
  // The bar shows the guns reloading, not the count.
  CHECK(sea.boat->fillSprite->material().GetFloat("_Cutoff") < 0.05f);
  // No second volley before the reload of 1 to 1.5 s.
  sea.Seconds(0.95f);
  CHECK(sea.boat->HP == PlayerBoat::kFullHP - volley);
  // 0.95 + 0.6 = 1.55 s after the first volley, beyond the longest reload of 1.5 s, so a second
  // one must have gone off.
  sea.Seconds(0.6f);
  CHECK(sea.boat->HP < PlayerBoat::kFullHP - volley);
  // The rockets wore the enemy down.
  CHECK(enemy.HP < game::EnemyBoat::kFullHP);
}

TEST_CASE("with two enemy ships in reach every volley goes to the first of them") {
  SeaScene sea;
  game::EnemyBoat& first = sea.Enemy("SeaGroup/EnemyShips/EnemyShip 1");
  game::EnemyBoat& second = sea.Enemy("SeaGroup/EnemyShips/EnemyShip 3");
  // Halfway between the two, neither is nearer, so distance cannot explain the choice of target.
  const Vec3 between = (first.transform().position() + second.transform().position()) * 0.5f;
  sea.PlaceBoat(between, false);
  sea.scene.Step();
  const int volley = PlayerBoat::kFullHP - sea.boat->HP;
  CHECK(volley >= 1);
  CHECK(volley <= 4);
  // Longer than the longest reload, so at least one more volley is fired and could have picked the
  // other ship.
  sea.Seconds(2.1f);
  CHECK(first.HP < game::EnemyBoat::kFullHP);
  CHECK(second.HP == game::EnemyBoat::kFullHP);
}

TEST_CASE("past 100 rockets the count keeps no floor, and the ship fires on with her bar full between volleys") {
  SeaScene sea;
  for (int i = 0; i < 120; ++i) {
    sea.boat->Attack(Vec3{0.f, 0.6f, -70.f});
    // Clearing the flag by hand stands in for the end of the reload, so 120 volleys go off without
    // any game time passing.
    sea.boat->isAttacking = false;
  }
  // A volley has at least one rocket, so 120 of them cost at least 120.
  CHECK(sea.boat->HP <= PlayerBoat::kFullHP - 120);
  sea.boat->Attack(Vec3{0.f, 0.6f, -70.f});
  CHECK(sea.boat->isAttacking);
  sea.Seconds(1.6f);
  CHECK_FALSE(sea.boat->isAttacking);
  // A cutoff of 1 is the full bar; just after a volley it is below 0.05. It follows the reload
  // although the count is far below full.
  CHECK(sea.boat->fillSprite->material().GetFloat("_Cutoff") == doctest::Approx(1.f));
}

TEST_CASE("with the zones paid, sailing to within 10 of the first island asks for its story and lands the hero") {
  SeaScene sea;
  sea.Object("SeaGroup/SeaLock0").SetActive(false);
  sea.Object("SeaGroup/SeaLock1").SetActive(false);
  hl::GameObject& island = sea.Object("SeaGroup/FirstIslandAhead");
  hl::GameObject& seaGroup = sea.Object("SeaGroup");
  sea.PlaceBoat({0.f, 0.6f, -14.f});
  sea.DragNorth(80.f);
  // The time limit ends the loop if no story is asked for; the check after it then fails on
  // StoryType::None.
  while (sea.manager->requestedStory() == game::StoryType::None && sea.scene.time() < 10.0) {
    // One frame may carry her slightly inside the reach before the request shows, hence the slack
    // of 0.2.
    CHECK(glm::distance(sea.Boat(), island.transform().position()) >= PlayerBoat::kLandingReach - 0.2f);
    sea.scene.Step();
  }
  CHECK(sea.manager->requestedStory() == game::StoryType::FirstIsland);
  CHECK(glm::distance(sea.Boat(), island.transform().position()) < PlayerBoat::kLandingReach);
  CHECK(sea.manager->IsShowStory);
  // Index 0 is the first island and 999 the open sea, so this change is the landing itself.
  CHECK(game::UserData::FocusIslandIndex() == 0);
  CHECK_FALSE(seaGroup.activeSelf());
  CHECK(sea.Object("IslandGroup").activeSelf());
}

TEST_CASE("the first island does not call the ship in again once the chapter is cleared") {
  SeaScene sea;
  // Set before the ship is placed, so no frame sees her near the island with the chapter still
  // open.
  game::UserData::SetIsClearFirstIsland(1);
  sea.PlaceBoat({0.f, 0.6f, 0.f});
  sea.Seconds(0.5f);
  CHECK(sea.manager->requestedStory() == game::StoryType::None);
  CHECK(game::UserData::FocusIslandIndex() == 999);
}

namespace {

// The distance from `point` to the nearest place of a sailing area, at the ship's height.
float DistanceToArea(Vec3 point, const PlayerBoat::Bounds& area, float y) {
  // Clamping leaves a coordinate that is already inside the area unchanged, so only the part
  // outside counts. For a point at z = -44, level with y and within the x range, an area ending at
  // z = -48 gives 4. Each minimum must not exceed its maximum, as std::clamp requires.
  const Vec3 nearest{std::clamp(point.x, area.minX, area.maxX), y, std::clamp(point.z, area.minZ, area.maxZ)};
  return glm::distance(point, nearest);
}

}  // namespace

TEST_CASE("the Game scene's sea: a whole ship, enemy ships before and beyond the first lock, locks and island in reach in turn") {
  SeaScene sea;
  CHECK(sea.faults == 0);
  PlayerBoat& boat = *sea.boat;
  CHECK(boat.myCamera);
  CHECK(boat.child);
  CHECK(boat.childWave);
  CHECK(boat.rig);
  CHECK(boat.fillSprite);
  CHECK(boat.waveParticle);
  REQUIRE(boat.rocketBase);
  CHECK_FALSE(boat.rocketBase->activeSelf());
  CHECK(boat.rocketBase->GetComponent<game::TheRocket>());
  REQUIRE(boat.island1);
  REQUIRE(boat.seaLock0);
  REQUIRE(boat.seaLock1);
  CHECK(sea.Object("CameraRig").GetComponent<game::CameraFollow>()->playerBoat == &boat.gameObject());
  const float y = boat.position().y;

  int firstZone = 0, beyond = 0;
  for (const auto& object : sea.scene.objects()) {
    // The list can hold empty entries, so the pointer is tested before its components are asked
    // for.
    if (!object || !object->GetComponent<game::EnemyBoat>()) continue;
    CHECK(object->CompareTag("EnemyBoat"));
    const float z = object->transform().position().z;
    if (z < PlayerBoat::kFirstZone.maxZ) {
      ++firstZone;
      CHECK(object->activeInHierarchy());
    } else {
      ++beyond;
      // Beyond the first lock they wait, hidden, until it opens.
      CHECK_FALSE(object->activeInHierarchy());
    }
  }
  // Two sinkings pay for a lock of 100.
  CHECK(firstZone >= 2);
  CHECK(beyond >= 2);

  // Each lock is paid from the water before it; the island is reached only once both are open.
  CHECK(DistanceToArea(boat.seaLock0->transform().position(), PlayerBoat::kFirstZone, y) < 5.f);
  CHECK(DistanceToArea(boat.seaLock1->transform().position(), PlayerBoat::kSecondZone, y) < 5.f);
  // Together with the check above, this keeps the order of payment: the second lock is near the
  // second zone but more than 7 away from the first.
  CHECK(DistanceToArea(boat.seaLock1->transform().position(), PlayerBoat::kFirstZone, y) > 7.f);
  const Vec3 island = boat.island1->transform().position();
  CHECK(DistanceToArea(island, PlayerBoat::kSecondZone, y) > PlayerBoat::kLandingReach);
  // A margin of 1 lets her land before she touches the very edge of the open sea.
  CHECK(DistanceToArea(island, PlayerBoat::kOpenSea, y) < PlayerBoat::kLandingReach - 1.f);
}

TEST_CASE("a ship and an enemy ship placed without their scene references say so once, and the sea plays on") {
  // Must exist before the rig, so that warnings written while the scene loads and starts are
  // captured too.
  hl::LogCapture log;
  hero_test::HeroRig rig(hero_test::HeroOptions().Focus(999).Extra(
      R"({"name": "Boat", "transform": {"position": [0, 0.6, -2]}, "components": [{"type": "PlayerBoat"}]},
         {"name": "Raider", "tag": "EnemyBoat", "transform": {"position": [0, 0.6, 2]},
          "components": [{"type": "BoxCollider", "fields": {"size": [2, 1.2, 4]}}, {"type": "EnemyBoat"}]})"));
  auto& boat = *rig.scene.Find("Boat")->GetComponent<PlayerBoat>();
  auto& raider = *rig.scene.Find("Raider")->GetComponent<game::EnemyBoat>();
  rig.Drag({0, 0, -2}, {0, 0, 0});
  rig.Seconds(1.f);
  rig.Lift();
  // The volley goes off, though there is no rocket to fly.
  CHECK(boat.HP < PlayerBoat::kFullHP);
  // Called directly because no rocket can fly here; thirteen hits are enough to sink the raider.
  for (int hit = 0; hit < 13; ++hit) raider.ShowAttackedEffect(raider.transform().position());
  CHECK(raider.wasDie);
  rig.Seconds(23.f);
  CHECK_FALSE(raider.wasDie);
  CHECK(raider.HP == game::EnemyBoat::kFullHP);

  // One message names the missing references together. A count of exactly 1 after more than 20 s
  // of play shows that it is not repeated each frame.
  CHECK(log.Count(hl::LogLevel::Warning, "Boat: PlayerBoat has no myCamera, child, childWave, rig, rocketBase, island1, "
                                         "seaLock0, seaLock1, fillSprite, waveParticle in the scene; it plays on "
                                         "without") == 1);
  CHECK(log.Count(hl::LogLevel::Warning, "Raider: EnemyBoat has no fillSprite, child, rig in the scene; it plays on "
                                         "without") == 1);
}

TEST_CASE("sailing into an enemy ship, beside a wreck going down or where a ship rises again, she stays afloat") {
  SeaScene sea;
  game::EnemyBoat& enemy = sea.Enemy("SeaGroup/EnemyShips/EnemyShip 2");
  // The place where the enemy rises again after sinking, used below to put the ship in its way.
  const Vec3 anchorage = enemy.firstPos;
  const float afloat = sea.Boat().y;
  // Steered hard into the enemy's side from the east.
  sea.PlaceBoat(anchorage + Vec3{4.f, 0.f, 0.f});
  const hl::Vec2 at = sea.PixelOf(sea.Boat());
  sea.input().PointerDown(at.x, at.y);
  sea.scene.Step();
  // Moving 80 pixels to the left steers west, straight at the enemy 4 units away.
  sea.input().PointerMove(at.x - 80.f, at.y);
  sea.Seconds(2.f);
  sea.Lift();
  CHECK(sea.Boat().y == doctest::Approx(afloat));
  CHECK(enemy.transform().position().y == doctest::Approx(anchorage.y));

  // Hull against hull as the enemy sinks, and lying where it rises again.
  sea.PlaceBoat(anchorage + Vec3{0.f, 0.f, -2.8f}, false);
  sea.scene.Step();
  // Sinks the enemy directly, without hits, while the ship lies close beside it.
  enemy.Breaking();
  sea.Seconds(3.f);
  CHECK(sea.Boat().y == doctest::Approx(afloat));
  sea.PlaceBoat(anchorage + Vec3{0.5f, 0.f, 1.f}, false);
  while (enemy.wasDie && sea.scene.time() < 60.0) sea.scene.Step();
  // Gives a push from the rising hull time to show in the ship's height.
  sea.Seconds(0.5f);
  CHECK(sea.Boat().y == doctest::Approx(afloat));
  CHECK(enemy.transform().position().y == doctest::Approx(anchorage.y).epsilon(0.01));
}
