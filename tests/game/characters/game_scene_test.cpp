/*
 * Plays the real "Game" scene from chosen points of progress and checks its layout and rules
 * together: landing, shore, boss, defeat, story closing, locks and camp fights. GameScene writes
 * the focus island and story index as saved progress, steps once and skips the loading cover, so a
 * case begins in play. From there a case usually sets the hero down beside what it tests, drives
 * him with pointer input, lets frames or seconds pass, and reads the result from scene objects,
 * the manager and UserData. Drag leaves the finger down, so a case that wants a mere touch has to
 * lift it itself.
 */
#include <doctest/doctest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/log/debug.h"
#include "engine/render/camera.h"
#include "game/characters/friend.h"
#include "game/characters/player.h"
#include "game/combat/enemy.h"
#include "game/flow/application_start.h"
#include "game/flow/game_manager.h"
#include "game/foundation/user_data.h"
#include "tests/engine/store_temp_dir.h"
#include "tests/game/flow/ui_tap.h"
#include "tests/game/real_game_scene.h"

using game::Player;
using game::UserData;

namespace {

// The real "Game" scene over a fresh save with the given progress, past the loading cover.
struct GameScene : game_test::RealGameScene {
  // The lambda copies both numbers, so it does not depend on the constructor's arguments when the
  // setup calls it. The log is captured for the cases that search it for complaints.
  GameScene(int focusIsland, int storyIndex)
      : RealGameScene(game_test::GameSceneSetup()
                          .Progress([=] {
                            UserData::SetFocusIslandIndex(focusIsland);
                            UserData::SetStoryIndex(storyIndex);
                          })
                          .CaptureLog()) {
    scene.Step();
    ui_tap::SkipLoading(scene);
  }

  // Looks the hero up on each call and expects him to exist, though he may be inactive, as he is
  // at sea.
  Player& hero() const { return *ObjectAt("IslandGroup/Hero")->GetComponent<Player>(); }

  // A drag from the middle of the screen by (dx, dy) pixels, held there.
  void Drag(float dx, float dy) {
    // The step between press and move puts them in separate frames. Without a PointerUp the hero
    // keeps walking for as long as the case runs on.
    hl::InputSystem& input = scene.System<hl::InputSystem>();
    input.PointerDown(320.f, 500.f);
    scene.Step();
    input.PointerMove(320.f + dx, 500.f + dy);
    scene.Step();
  }
};

}  // namespace

TEST_CASE("a fresh install opens at sea: the island and its hero wait, the camera is set for the sea") {
  // These values leave SeaGroup on and IslandGroup off; the landed cases pass a focus island of 0.
  GameScene game(999, 0);
  CHECK(game.ObjectAt("SeaGroup")->activeInHierarchy());
  CHECK(!game.ObjectAt("IslandGroup")->activeSelf());
  // Asks for the state in the hierarchy, because the hero is held back by his switched-off parent.
  CHECK(!game.ObjectAt("IslandGroup/Hero")->activeInHierarchy());
  CHECK(game.ObjectAt("Water")->activeInHierarchy());
  CHECK(game.ObjectAt("CameraRig/Main Camera")->GetComponent<hl::Camera>()->fieldOfView() == 73.f);
  CHECK(!game.log->Contains("is nothing"));
}

TEST_CASE("on the landing beach the hero walks down the screen and stops at the water's edge") {
  GameScene game(0, 2);
  const hl::Vec3 start = game.hero().transform().position();
  CHECK(start == hl::Vec3{0, 0, -24});
  // Down the screen is towards negative z, from -24 to the shore.
  game.Drag(0.f, -80.f);
  game.Seconds(0.5f);
  CHECK(game.hero().transform().position().z < start.z - 1.5f);
  game.Seconds(2.f);
  const hl::Vec3 edge = game.hero().transform().position();
  // The beach ends at z = -31; the probe one unit ahead leaves it first.
  CHECK(edge.z > -30.2f);
  CHECK(edge.z < -29.8f);
  CHECK(edge.x == doctest::Approx(start.x).epsilon(0.05));
  // The camera rig came along.
  CHECK(game.ObjectAt("CameraRig")->transform().position().z < -29.f);
  // The finger is still down, so he goes on running on the spot at the edge.
  CHECK(game.hero().lastAnim == "run");
}

TEST_CASE("walking up to the boss at the far end raises the boss story") {
  GameScene game(0, 3);
  game.hero().transform().SetPosition({0, 0, 36});
  game.Seconds(0.1f);
  // Standing at this distance must not raise the story, so the one requested later comes from the
  // walk.
  CHECK(game.manager().requestedStory() == game::StoryType::None);
  game.Drag(0.f, 80.f);
  game.Seconds(3.f);
  CHECK(game.manager().requestedStory() == game::StoryType::Boss1);
  CHECK(game.manager().IsShowStory);
  CHECK(game.hero().isNearBoss);
  const hl::Vec3 boss = game.ObjectAt("IslandGroup/Enemies/Boss")->transform().position();
  CHECK(glm::distance(game.hero().transform().position(), boss) < 5.f);
}

TEST_CASE("struck down at the first camp, the hero revives on the beach poorer, and the camp is whole again") {
  GameScene game(0, 2);
  // Odd amounts show the rounding when the bag is halved: 151 becomes 75, 5 becomes 2 and 1
  // becomes 0.
  UserData::SetCoins(151);
  UserData::SetWoodAmount(5);
  UserData::SetFishAmount(1);
  hl::GameObject* camp = game.ObjectAt("IslandGroup/Enemies/Deckhand Lv1 A");
  REQUIRE(camp != nullptr);
  auto* foe = camp->GetComponent<game::Enemy>();
  game.hero().transform().SetPosition(camp->transform().position() + hl::Vec3{1.f, 0.f, 0.f});
  game.hero().HP = 1.f;
  int frames = 0;
  // The frame limit ends the loop if the foe never strikes, and the REQUIRE below then reports it.
  while (game.hero()._myState != Player::State::Die && frames < 600) {
    game.scene.Step();
    ++frames;
  }
  REQUIRE(game.hero()._myState == Player::State::Die);
  // Wounds the foe while the hero lies fallen, so that full HP afterwards proves the camp was
  // restored.
  foe->HP = 1.f;
  // By now he is back on the beach with the bag halved, but he stands up only during the next
  // second.
  game.Seconds(3.1f);
  CHECK(game.hero().transform().position() == hl::Vec3{0, 0, -24});
  CHECK(UserData::Coins() == 75);
  CHECK(UserData::WoodAmount() == 2);
  CHECK(UserData::FishAmount() == 0);
  CHECK(foe->HP == foe->DefaultHP);
  game.Seconds(1.f);
  CHECK(game.hero()._myState == Player::State::Stand);
  CHECK(game.hero().HP == game.hero().DefaultHP);
}

TEST_CASE("closing the boss-defeat story removes the boss and clears the chapter") {
  GameScene game(0, 4);
  REQUIRE(game.ObjectAt("IslandGroup/Enemies/Boss") != nullptr);
  game.manager().ShowStory(game::StoryType::ClearBoss1, 0.f);
  game.manager().CloseStory();
  // The boss object is looked for after a further frame, not straight after the story closes.
  game.scene.Step();
  CHECK(game.ObjectAt("IslandGroup/Enemies/Boss") == nullptr);
  CHECK(UserData::IsClearFirstIsland() == 1);
  CHECK(UserData::FocusIslandIndex() == 999);
  CHECK(UserData::StoryIndex() == 5);
  // Still set after the close, so another story has followed the one just closed.
  CHECK(game.manager().IsShowStory);
}

TEST_CASE("meeting Elina brings out the last island's lock; paid, it opens the bridge to the last island") {
  GameScene game(0, 2);
  // The second island's lock is paid, as it switches Elina on.
  UserData::SetValueKey("IslandLock_{0}", 2, 1);
  hl::GameObject* elina = game.ObjectAt("IslandGroup/Elina");
  // Switched on by hand, since writing the saved value here stands in for paying at the lock.
  elina->SetActive(true);
  hl::GameObject* lock = game.ObjectAt("IslandGroup/LastIslandLock");
  REQUIRE(lock);
  CHECK_FALSE(lock->activeSelf());
  game.hero().transform().SetPosition(elina->transform().position() + hl::Vec3{0, 0, -4});
  // A touch low on the screen, past the loading screen's skip at the top.
  game.Drag(0.f, 0.f);
  // Lifts the finger, so the hero stays where he was put, 4 units from Elina.
  game.scene.System<hl::InputSystem>().PointerUp(320.f, 500.f);
  game.Seconds(0.1f);
  REQUIRE(game.manager().requestedStory() == game::StoryType::Elina);
  game.manager().CloseStory();
  CHECK(UserData::IsUnlockElina() == 1);
  CHECK(lock->activeSelf());
  CHECK_FALSE(game.log->Contains("FriendElina has no"));

  // The lock takes 3000, which leaves 100 and shows that payment stops at the price.
  UserData::SetCoins(3100);
  game.hero().transform().SetPosition(lock->transform().position() + hl::Vec3{3, 0, 0});
  // Payment runs over time while he stands by the lock, so the wait is long.
  game.Seconds(18.f);
  CHECK(UserData::Coins() == 100);
  CHECK_FALSE(lock->activeSelf());
  CHECK(game.ObjectAt("IslandGroup/LastIslandPath")->activeSelf());
  // West over the bridge and onto the last island's shore.
  game.hero().transform().SetPosition({-24, 0, 31});
  game.Drag(-80.f, 0.f);
  game.Seconds(3.f);
  // From x = -24 he must cover at least 14 units, which he could not do if the bridge were closed.
  CHECK(game.hero().transform().position().x < -38.f);
}

TEST_CASE("at high defence the first camp's blows never heal: no one passes a full bar") {
  // A defence of 8 against an attack of 5.6 would make a plain difference of -2.4, which would add
  // HP when subtracted. The levels run from below the camp's attack to far above it.
  for (const int level : {5, 7, 12, 30}) {
    CAPTURE(level);
    GameScene game(0, 2);
    UserData::SetDefencePowerLevel(level);
    UserData::SetDefencePowerLevel_Friend(level);
    hl::GameObject* camp = game.ObjectAt("IslandGroup/Enemies/Deckhand Lv1 A");
    REQUIRE(camp != nullptr);
    auto* edward = game.ObjectAt("IslandGroup/Edward")->GetComponent<game::Friend>();
    REQUIRE(edward != nullptr);
    game.Drag(0.f, 0.f);
    game.scene.System<hl::InputSystem>().PointerUp(320.f, 500.f);
    game.hero().transform().SetPosition(camp->transform().position() + hl::Vec3{1.f, 0.f, 0.f});
    const float heroStart = game.hero().HP;
    float heroLow = heroStart;
    // Runs for at most 1800 frames and stops early if the hero falls, since reviving refills his
    // HP and would break the checks below.
    for (int frame = 0; frame < 30 * 60 && game.hero()._myState != Player::State::Die; ++frame) {
      game.scene.Step();
      // Tested in each frame, because a later blow could hide a moment above the maximum.
      REQUIRE(game.hero().HP <= game.hero().DefaultHP);
      REQUIRE(edward->HP <= edward->DefaultHP);
      // heroLow holds the previous frame's HP, so this also catches a small heal that stays below
      // the maximum.
      REQUIRE(game.hero().HP <= heroLow);
      heroLow = game.hero().HP;
    }
    // Level 5 gives a defence of 4.5, below the camp's 5.6: those blows still hurt.
    if (level == 5) CHECK(heroLow < heroStart);
    // At these levels the blows must take nothing at all. Level 7 is held just to the checks in
    // the loop.
    if (level >= 12) CHECK(heroLow == heroStart);
  }
}

TEST_CASE("a party fallen mid-fight revives turning with the finger, and only living foes show a bar") {
  GameScene game(0, 2);
  hl::GameObject* campA = game.ObjectAt("IslandGroup/Enemies/Deckhand Lv1 A");
  hl::GameObject* campB = game.ObjectAt("IslandGroup/Enemies/Deckhand Lv1 B");
  REQUIRE(campA != nullptr);
  REQUIRE(campB != nullptr);
  auto* fallen = campB->GetComponent<game::Enemy>();
  auto* living = campA->GetComponent<game::Enemy>();
  // A touch low on the screen, past the loading screen's skip at the top; then the hero is
  // kept beside the wandering foe until the two fight.
  game.Drag(0.f, 0.f);
  game.scene.System<hl::InputSystem>().PointerUp(320.f, 500.f);
  int frames = 0;
  while (!game.hero().isAttacking && frames < 600) {
    // Set beside the foe again in each frame, because it wanders off before the fight starts.
    game.hero().transform().SetPosition(campA->transform().position() + hl::Vec3{1.f, 0.f, 0.f});
    game.scene.Step();
    ++frames;
  }
  REQUIRE(game.hero().isAttacking);
  fallen->AttackedByPlayerAndFriend(10000.f);
  REQUIRE(fallen->enemyState == game::Enemy::EState::Die);
  // He falls while isAttacking is still set, the state that must not outlast his revival.
  game.hero().AttackedByEnemy(10000.f);
  game.Seconds(3.1f);
  // The party's revival restores the camp, yet the foe killed before it must not get its bar back.
  CHECK(!fallen->fillSprite->gameObject().activeSelf());
  CHECK(living->fillSprite->gameObject().activeSelf());
  game.Seconds(1.f);
  REQUIRE(game.hero()._myState == Player::State::Stand);
  CHECK(!game.hero().isAttacking);

  // From the beach, away from every camp: the model turns the way the finger sends him.
  game.Drag(80.f, 0.f);
  game.Seconds(1.f);
  const hl::Vec3 facing = game.hero().animator->gameObject().transform().forward();
  // forward() has length 1, so x above 0.9 means the model faces within about 26 degrees of the
  // drag. A model still turned to its old foe would fail here.
  CHECK(facing.x > 0.9f);
  CHECK(!fallen->fillSprite->gameObject().activeSelf());
}
