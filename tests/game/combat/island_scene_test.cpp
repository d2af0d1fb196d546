/*
 * Loads the real island scene and checks that it is complete, then plays short stretches of it: a
 * harvest, a fight, the approach to the boss and the boss's fall. GameScene prepares save, content
 * and island choice before loading and runs one frame, after which the tests reach the manager and
 * the hero through their static instances. From there they place the hero or deal a blow, step a
 * counted number of frames and read the results from the scene, the manager and the static
 * UserData.
 */
#include <doctest/doctest.h>

#include <set>
#include <string>

#include "engine/content/scene_file.h"
#include "engine/physics/physics.h"
#include "game/characters/player.h"
#include "game/foundation/story_type.h"
#include "game/foundation/user_data.h"
#include "game/combat/enemy.h"
#include "game/resources/the_apple_tree.h"
#include "game/resources/the_stone.h"
#include "game/resources/the_tree.h"
#include "game/resources/the_tree_for_wood.h"
#include "tests/game/resources/island_rig.h"

using game::Enemy;

namespace {

// The real "Game" scene in island mode.
struct GameScene {
  // The island choice has to be set before the load. The fixed seed makes the random rolls repeat
  // from run to run.
  GameScene() : scene(3) {
    island_test::RegisterOnce();
    hl::Resources::SetContentRoot(HL_SOURCE_DIR "/content");
    game::UserData::SetFocusIslandIndex(0);
    loaded = hl::LoadSceneFile(scene, hl::SceneFileOf("Game"), &faults);
    scene.Step();
  }
  // Declared before the scene, so the fresh save is in place before the scene is built and is
  // released only after it is gone.
  FreshSave save;
  hl::LogCapture log;
  hl::Scene scene;
  int faults = 0;
  bool loaded = false;
};

}  // namespace

TEST_CASE("the first island holds enemies of several levels, the boss and every kind of node, ready to play") {
  GameScene game;
  REQUIRE(game.loaded);
  CHECK(game.faults == 0);
  game::GameManager* manager = game::GameManager::Instance();
  REQUIRE(manager);

  const auto enemies = game.scene.FindObjectsOfType<Enemy>();
  // A set, so several enemies of one level count once; the boss's level is left out.
  std::set<int> levels;
  int bosses = 0;
  for (const Enemy* enemy : enemies) {
    CAPTURE(enemy->gameObject().path());
    CHECK(enemy->gameObject().CompareTag("Enemy"));
    CHECK(enemy->characterController);
    CHECK(enemy->fillSprite);
    CHECK(enemy->animator);
    if (enemy->IsBOSS) {
      ++bosses;
      // The manager's reference has to lead to this very object, since the boss tests below reach
      // it that way.
      CHECK(manager->Boss == &enemy->gameObject());
    } else {
      levels.insert(enemy->EnemyLevel);
    }
    // The neighbour rule tells enemies apart by name.
    for (const Enemy* other : enemies) {
      // With a shared name two neighbours would no longer send each other to new wander points.
      if (other != enemy) CHECK(other->gameObject().name() != enemy->gameObject().name());
    }
  }
  CHECK(bosses == 1);
  CHECK(levels.size() >= 3);

  const auto plants = game.scene.FindObjectsOfType<game::TheTree>();
  int tomatoes = 0;
  for (const game::TheTree* plant : plants) {
    CHECK_FALSE(plant->FruitList.empty());
    CHECK(plant->gameObject().CompareTag("TheTree"));
    if (plant->IsTomato) ++tomatoes;
  }
  CHECK(tomatoes >= 1);
  // The same type serves tomato plants and other plants, so the remainder must hold at least one
  // of the others.
  CHECK(static_cast<int>(plants.size()) - tomatoes >= 1);
  const auto apples = game.scene.FindObjectsOfType<game::TheAppleTree>();
  CHECK_FALSE(apples.empty());
  for (const game::TheAppleTree* tree : apples) {
    CHECK(tree->FruitList.size() >= 20);
    CHECK(tree->shakeTween);
    CHECK(tree->shakeRotate);
    CHECK(tree->gameObject().CompareTag("TheAppleTree"));
  }
  const auto rocks = game.scene.FindObjectsOfType<game::TheStone>();
  CHECK_FALSE(rocks.empty());
  for (const game::TheStone* rock : rocks) {
    CHECK(rock->FruitList.size() >= 9);
    CHECK(rock->hitEffect);
    CHECK(rock->stoneObject->transform().localScale() == hl::Vec3{3.5f, 3.f, 3.5f});
    CHECK(rock->gameObject().CompareTag("Stone"));
  }
  const auto woods = game.scene.FindObjectsOfType<game::TheTreeForWood>();
  CHECK_FALSE(woods.empty());
  for (const game::TheTreeForWood* tree : woods) {
    CHECK(tree->gameObject().CompareTag("Tree"));
    // Both bounds are required rather than merely checked, because the index is used on the list
    // right after and a bad one would read outside it.
    REQUIRE(tree->TreeIndex >= 0);
    REQUIRE(static_cast<std::size_t>(tree->TreeIndex) < manager->treeCrashingBaseList.size());
    hl::GameObject* base = manager->treeCrashingBaseList[static_cast<std::size_t>(tree->TreeIndex)].get();
    REQUIRE(base);
    CHECK_FALSE(base->activeInHierarchy());
  }
  // The hero's reach finds every node by its collider.
  for (const auto* node : {static_cast<const hl::Component*>(plants.front()), static_cast<const hl::Component*>(apples.front()),
                           static_cast<const hl::Component*>(rocks.front()), static_cast<const hl::Component*>(woods.front())}) {
    // Looks at one node of each kind and wants its own collider within 1.5 units of its position;
    // another object's collider in the same sphere doesn't count.
    bool found = false;
    for (hl::Collider* collider : hl::Physics::OverlapSphere(node->transform().position(), 1.5f)) {
      if (collider && &collider->gameObject() == &node->gameObject()) found = true;
    }
    CHECK_MESSAGE(found, node->gameObject().path());
  }
}

TEST_CASE("on the island the hero harvests a plant, fells an enemy, and raises the boss story within 5 units") {
  GameScene game;
  REQUIRE(game.loaded);
  game::GameManager* manager = game::GameManager::Instance();
  game::Player* hero = game::Player::Instance();
  REQUIRE(manager);
  REQUIRE(hero);
  // Enemies stand idle while a story shows, so the fight needs it off. Each subcase runs the whole
  // test case anew with its own scene.
  manager->IsShowStory = false;

  SUBCASE("a tomato plant's fruit lands in the bag after its delays") {
    auto& plant = *game.scene.Find("IslandGroup/Field/TomatoPlant1")->GetComponent<game::TheTree>();
    hero->transform().SetPosition(plant.transform().position() + hl::Vec3{0.f, 0.f, -1.2f});
    // After half a second the plant is already waiting, but no fruit is credited yet. The 180
    // frames that follow cover the delays, and each fruit then counts as one tomato.
    game.scene.Step(30);
    CHECK(plant.isWaiting);
    CHECK(game::UserData::TomatoAmount() == 0);
    game.scene.Step(180);
    CHECK(game::UserData::TomatoAmount() == static_cast<int>(plant.FruitList.size()));
  }

  SUBCASE("an enemy fight ends in a death, dropped coins and a revival 10 to 30 s later") {
    auto& enemy = *game.scene.Find("IslandGroup/Enemies/Deckhand Lv1 A")->GetComponent<Enemy>();
    int frames = 0;
    // The limit of 3600 frames, one minute, ends the loop if the enemy never dies.
    while (enemy.enemyState != Enemy::EState::Die && frames < 60 * 60) {
      // Put back beside the enemy on every frame, so its movement can't take it out of the hero's
      // reach. No input is given: the hero strikes by himself.
      hero->transform().SetPosition(enemy.transform().position() + hl::Vec3{1.f, 0.f, 0.f});
      game.scene.Step();
      ++frames;
    }
    REQUIRE(enemy.enemyState == Enemy::EState::Die);
    CHECK(enemy.gameObject().CompareTag("Untagged"));
    int coins = 0;
    for (const auto& object : game.scene.objects()) coins += object && object->name() == "Coin3D";
    CHECK(coins == 10);
    // The hero leaves the place of the fight, as one standing beside the revived enemy could draw
    // it into attacking, and the last check expects it to walk.
    hero->transform().SetPosition({0.f, 0.f, -24.f});
    const double died = game.scene.time();
    while (enemy.enemyState == Enemy::EState::Die && game.scene.time() < died + 31.0) game.scene.Step();
    CHECK(game.scene.time() - died >= 9.9);
    CHECK(game.scene.time() - died <= 30.1);
    CHECK(enemy.enemyState == Enemy::EState::Walk);
  }

  SUBCASE("the boss story") {
    hl::GameObject* boss = manager->Boss.get();
    REQUIRE(boss);
    // 5.5 and then 4.5 units lie on either side of the limit of 5, so the story must start between
    // the two placements.
    hero->transform().SetPosition(boss->transform().position() + hl::Vec3{0.f, 0.f, -5.5f});
    game.scene.Step(2);
    CHECK(manager->requestedStory() == game::StoryType::None);
    hero->transform().SetPosition(boss->transform().position() + hl::Vec3{0.f, 0.f, -4.5f});
    game.scene.Step(2);
    CHECK(manager->requestedStory() == game::StoryType::Boss1);
    CHECK(manager->IsShowStory);
  }
}

TEST_CASE("the boss's fall: the defeat story, and when it closes the boss leaves a ragdoll and its coins") {
  GameScene game;
  REQUIRE(game.loaded);
  game::GameManager* manager = game::GameManager::Instance();
  REQUIRE(manager);
  // Cleared so that the flag and the requested story come from the boss's death and not from the
  // scene's start.
  manager->IsShowStory = false;
  game::UserData::SetStoryIndex(4);
  hl::GameObject* bossObject = manager->Boss.get();
  REQUIRE(bossObject);
  Enemy& boss = *bossObject->GetComponent<Enemy>();
  const hl::Handle<hl::GameObject> handle(bossObject);
  const hl::Vec3 at = boss.transform().position();

  boss.AttackedByPlayerAndFriend(1000.f);
  // 70 frames are about 1.17 s, just past the one-second delay before the defeat story is
  // requested.
  game.scene.Step(70);
  CHECK(manager->requestedStory() == game::StoryType::ClearBoss1);
  // The body has to outlast the request: it goes only when the story is closed.
  CHECK(handle);
  // The test never calls HideBoss itself; closing the story has to bring about the removal, the
  // ragdoll and the coins.
  manager->CloseStory();
  game.scene.Step();
  CHECK_FALSE(handle);
  hl::GameObject* ragdoll = game.scene.Find("Scarface_FBX_ragdoll");
  REQUIRE(ragdoll);
  CHECK(glm::length(ragdoll->transform().position() - at) < 1e-3f);
  int coins = 0;
  for (const auto& object : game.scene.objects()) coins += object && object->name() == "Coin3D";
  CHECK(coins == 10);
  // The same flag keeps the enemy ships from sailing, so the boss's fall also clears the sea.
  CHECK(game::UserData::IsClearFirstIsland() == 1);
}
