/*
 * Checks how a sea lock takes coins from a ship in reach, saves what is left to pay and opens the
 * zone behind it. SeaRig loads a lock, its zone and a game manager, then adds a ship carrying
 * TestBoat. The lock starts on the first step, so whatever a test stores before that is what it
 * finds. Each step in reach is worth one coin, which lets the tests count payments in steps.
 */
#include <doctest/doctest.h>

#include <string>

#include "engine/content/scene_file.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/render/renderer.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui_elements.h"
#include "game/combat/boat_link.h"
#include "game/flow/game_manager.h"
#include "game/foundation/define.h"
#include "game/foundation/user_data.h"
#include "game/game_components.h"
#include "game/progression/island_lock.h"
#include "tests/engine/audio_test_support.h"
#include "tests/engine/store_temp_dir.h"
#include "tests/game/all_components.h"
#include "tests/game/foundation/fresh_save.h"

using game::UserData;

namespace {

// The ship as a sea lock sees it: where it floats, and the call it gets when a zone opens.
class TestBoat final : public hl::Component, public game::BoatLink {
 public:
  // Counts the calls, so a test can tell that the opening reaches the ship exactly once.
  int fixes = 0;
  hl::Component& component() override { return *this; }
  void FixMovingFastAfterUnlock() override { ++fixes; }
};

// Open water with the ship just south of the first zone's lock and the zone behind it, off.
struct SeaRig {
  SeaRig() {
    game_test::RegisterAllComponents();
    const std::string file = dir.File("Sea.json");
    audio_test::WriteText(file, R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager"}]},
  {"name": "SeaLock0", "transform": {"position": [0, 0, -45]}, "components": [
    {"type": "SeaLock", "fields": {"circleFill": "SeaLock0/Ring", "priceLabel": "SeaLock0/Price/Label",
      "IslandRef": "SeaZone1", "SeaLockIndex": 0}}],
   "children": [
    {"name": "Ring", "components": [{"type": "SpriteRenderer", "fields": {"floatNames": ["_Arc2"], "floatValues": [360]}}]},
    {"name": "Price", "components": [{"type": "UiCanvas", "fields": {"worldSpace": true}}], "children": [
      {"name": "Label", "components": [{"type": "UiRect"}, {"type": "UiLabel"}]}]}]},
  {"name": "SeaZone1", "active": false}]})");
    REQUIRE(hl::LoadSceneFile(scene, file));
    lock = scene.Find("SeaLock0")->GetComponent<game::SeaLock>();
    // SeaZone1 is the last object in the scene text, so it is the last in the list. It has to be
    // picked up before the ship is created below and adds an object of its own.
    zone = scene.objects().back().get();
    hl::GameObject* ship = scene.CreateGameObject("PlayerBoat");
    // 5 units south of the lock at z = -45, which is within its reach.
    ship->transform().SetPosition({0.f, 0.f, -50.f});
    boat = ship->AddComponent<TestBoat>();
    REQUIRE(lock != nullptr);
  }

  FreshSave save;
  TempDir dir;
  hl::LogCapture quiet;
  hl::Scene scene;
  game::SeaLock* lock = nullptr;
  hl::GameObject* zone = nullptr;
  TestBoat* boat = nullptr;
};

}  // namespace

TEST_CASE("a sea lock takes one coin a frame from the ship in reach and opens its zone at 100") {
  SeaRig rig;
  UserData::SetCoins(130);
  // Forty steps take forty coins: the price falls from 100 to 60 and the purse from 130 to 90. The
  // ring shows the share still owed, 360 * 60 / 100 = 216 degrees.
  rig.scene.Step(40);
  CHECK(rig.lock->unlockPrice == 60);
  CHECK(UserData::Coins() == 90);
  CHECK(hl::SaveStore::GetInt("SeaZone_0_Price") == 60);
  CHECK(rig.scene.Find("SeaLock0/Ring")->GetComponent<hl::SpriteRenderer>()->material().GetFloat("_Arc2") ==
        doctest::Approx(216.f));
  CHECK(rig.scene.Find("SeaLock0/Price/Label")->GetComponent<hl::UiLabel>()->text() ==
        game::Define::ConvertCoinView(60, 1));
  CHECK(rig.boat->fixes == 0);

  // Out of reach the payment waits; back in reach it goes on.
  rig.boat->transform().SetPosition({0.f, 0.f, -60.f});
  // The ship is now 15 units from the lock, so thirty steps leave the price at 60.
  rig.scene.Step(30);
  CHECK(rig.lock->unlockPrice == 60);
  rig.boat->transform().SetPosition({3.f, 0.f, -48.f});
  // Sixty steps pay exactly the 60 still owed, 90 - 60 = 30 coins left, and the zone opens within
  // them.
  rig.scene.Step(60);
  CHECK(rig.lock->isUnlocked);
  CHECK(UserData::Coins() == 30);
  CHECK_FALSE(rig.lock->gameObject().activeSelf());
  CHECK(rig.zone->activeSelf());
  CHECK(rig.boat->fixes == 1);
  CHECK(hl::SaveStore::GetInt("SeaZone_0") == 1);
  // Further steps must neither take more coins nor call the ship a second time.
  rig.scene.Step(30);
  CHECK(rig.boat->fixes == 1);
  CHECK(UserData::Coins() == 30);
}

TEST_CASE("a sea lock starts from its stored price, or stays away once its zone is open") {
  SUBCASE("part paid") {
    SeaRig rig;
    hl::SaveStore::SetInt("SeaZone_0_Price", 25);
    // 35 units away, so the first step pays nothing and the stored 25 can be read unchanged; the
    // ring then shows 360 * 25 / 100 = 90.
    rig.boat->transform().SetPosition({0.f, 0.f, -80.f});
    rig.scene.Step();
    CHECK(rig.lock->unlockPrice == 25);
    CHECK(rig.scene.Find("SeaLock0/Ring")->GetComponent<hl::SpriteRenderer>()->material().GetFloat("_Arc2") ==
          doctest::Approx(90.f));
  }
  SUBCASE("opened") {
    SeaRig rig;
    hl::SaveStore::SetInt("SeaZone_0", 1);
    // The ship is in reach with coins to spend, so an unchanged 50 shows that the opened lock
    // takes nothing. The ship is not called either, as the zone was open from the start.
    UserData::SetCoins(50);
    rig.scene.Step(10);
    CHECK_FALSE(rig.lock->gameObject().activeSelf());
    CHECK(rig.zone->activeSelf());
    CHECK(UserData::Coins() == 50);
    CHECK(rig.boat->fixes == 0);
  }
  SUBCASE("a story holds it") {
    SeaRig rig;
    UserData::SetCoins(50);
    // This step pays one coin, 50 to 49. The ten steps after the flag is set must leave it at 49,
    // though the ship is still in reach.
    rig.scene.Step();
    rig.scene.Find("GameManager")->GetComponent<game::GameManager>()->IsShowStory = true;
    rig.scene.Step(10);
    CHECK(UserData::Coins() == 49);
  }
}
