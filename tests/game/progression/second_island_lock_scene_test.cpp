/*
 * Plays one purchase from start to finish in the loaded Game scene: the hero is put on the lock,
 * the scene is stepped, and his coins drain into the price until the lock gives way to the path.
 * The same payment is read back from the wallet, the lock, the save store and the labels, once
 * part-way and once at the end. The world has to be unfrozen first, because the loading cover or a
 * story holds it.
 */
#include <doctest/doctest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui_elements.h"
#include "game/characters/player.h"
#include "game/flow/application_start.h"
#include "game/flow/game_manager.h"
#include "game/foundation/define.h"
#include "game/foundation/user_data.h"
#include "game/game_components.h"
#include "game/progression/island_lock.h"
#include "tests/game/real_game_scene.h"

using game::UserData;

namespace {

// The real "Game" scene on the first island, the stories up to Elina's behind.
struct IslandScene : game_test::RealGameScene {
  IslandScene()
      : RealGameScene(game_test::GameSceneSetup()
                          .Progress([] {
                            UserData::SetFocusIslandIndex(0);
                            UserData::SetStoryIndex(2);
                          })
                          .CaptureLog()) {}

  // Steps until the world is not frozen by the loading cover or a story.
  void Unfreeze() {
    // StepUntilPlaying gives up after 3600 frames, so the flag is cleared by hand whatever it
    // returned.
    StepUntilPlaying();
    manager().IsShowStory = false;
  }
};

}  // namespace

TEST_CASE("the second island's lock at the meadow's east shore takes the hero's coins and lays the bridge; the counter follows") {
  IslandScene game;
  UserData::SetCoins(2000);
  game.scene.Step();
  game.Unfreeze();
  hl::GameObject* lockObject = game.ObjectAt("IslandGroup/SecondIslandLock");
  REQUIRE(lockObject != nullptr);
  auto* lock = lockObject->GetComponent<game::IslandLock>();
  REQUIRE(lock != nullptr);
  CHECK(lock->priceInit == 1500);
  CHECK(UserData::Coins() == 2000);
  CHECK_FALSE(game.ObjectAt("IslandGroup/SecondIslandPath")->activeSelf());
  CHECK_FALSE(game.ObjectAt("IslandGroup/Elina")->activeSelf());

  game.ObjectAt("IslandGroup/Hero")->transform().SetPosition({20.f, 0.f, 14.f});
  game.scene.Step(50);
  CHECK(lock->unlockPrice == 1350);
  CHECK(UserData::Coins() == 1850);
  CHECK(hl::SaveStore::GetInt("IslandLock_2_Price") == 1350);
  // The ring shows the unpaid share of a full circle: 1350 of 1500 is 0.9, and 0.9 * 360 = 324.
  CHECK(game.ObjectAt("IslandGroup/SecondIslandLock/Ring")->GetComponent<hl::SpriteRenderer>()->material().GetFloat(
            "_Arc2") == doctest::Approx(324.f));
  CHECK(game.ObjectAt("IslandGroup/SecondIslandLock/Price/Label")->GetComponent<hl::UiLabel>()->text() ==
        game::Define::ConvertCoinView(1350, 1));

  // The first 50 steps took 150, so the remaining 1350 needs 450 more at the same pace; 2000 -
  // 1500 leaves 500.
  game.scene.Step(450);
  CHECK(UserData::Coins() == 500);
  CHECK_FALSE(lockObject->activeSelf());
  CHECK(game.ObjectAt("IslandGroup/SecondIslandPath")->activeSelf());
  CHECK(hl::SaveStore::GetInt("IslandLock_2") == 1);
  // The heads-up counter followed every step.
  CHECK(game.ObjectAt("UI/HUD/Coins/Amount")->GetComponent<hl::UiLabel>()->text() == game::Define::ConvertCoinView(500, 2));
  CHECK(game.ObjectAt("IslandGroup/Elina")->activeSelf());
}
