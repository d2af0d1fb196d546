/*
 * Loads the shipped Game scene over a fresh save and lets the real characters and animals act on
 * the first island. Each test builds an IslandScene from a lambda that writes progress into
 * UserData; the constructor then loads the scene and steps it until the game manager's IsShowStory
 * flag clears. From there a test moves characters next to something, steps whole frames at 60 per
 * second and reads component state and the saved item amounts. Content root and audio root are
 * process-wide, so the fixture's destructor sets them again for later tests.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_clips.h"
#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/resources.h"
#include "engine/content/scene_file.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/log/debug.h"
#include "game/characters/friend.h"
#include "game/characters/friend_elina.h"
#include "game/characters/player.h"
#include "game/flow/application_start.h"
#include "game/flow/game_manager.h"
#include "game/foundation/companion_link.h"
#include "game/foundation/user_data.h"
#include "game/game_components.h"
#include "game/resources/the_chicken.h"
#include "tests/engine/store_temp_dir.h"
#include "tests/game/foundation/fresh_save.h"

using game::CompanionLink;
using game::CompanionState;
using game::UserData;

namespace {

// The real "Game" scene on the first island over a fresh save; `prepare` sets the progress.
struct IslandScene {
  template <class Prepare>
  explicit IslandScene(Prepare prepare) {
    // Read before the next line replaces it, so that the destructor can put it back.
    previousContent = hl::Resources::ContentRoot();
    hl::Resources::SetContentRoot(HL_SOURCE_DIR "/content");
    // The fixture writes no audio files into this directory, so the scene runs without clips.
    hl::AudioClips::SetAssetsRoot(silence.File(""));
    hl::RegisterEngineComponents(hl::ComponentRegistry::Instance());
    game::RegisterGameComponents(hl::ComponentRegistry::Instance());
    hl::Device::SetScreenSize(640, 1136);
    // These defaults come before prepare, so a test can override them, and all of them come before
    // the load, so the progress is in place before any scene object exists.
    UserData::SetFocusIslandIndex(0);
    UserData::SetStoryIndex(3);
    prepare();
    game::StartApplication();
    REQUIRE(hl::LoadSceneFile(scene, HL_SOURCE_DIR "/content/scenes/Game.json"));
    scene.Step();
    // Whatever covers the launch holds the world until it hands over to the game.
    game::GameManager* manager = scene.FindObjectOfType<game::GameManager>();
    REQUIRE(manager);
    // Stops as soon as the flag clears; the limit of 3600 frames, one minute of play, turns a
    // launch that never ends into a failed check instead of a hang.
    for (int frame = 0; frame < 60 * 60 && manager->IsShowStory; ++frame) scene.Step();
    REQUIRE_FALSE(manager->IsShowStory);
  }
  ~IslandScene() {
    hl::Resources::SetContentRoot(previousContent);
    hl::AudioClips::SetAssetsRoot("assets");
  }
  IslandScene(const IslandScene&) = delete;
  IslandScene& operator=(const IslandScene&) = delete;

  // Compares full paths over all objects and returns null when none matches. It has to find
  // inactive objects too, since the first test looks up Elina while she is switched off.
  hl::GameObject* ObjectAt(const char* path) const {
    for (const auto& object : scene.objects()) {
      if (object && object->path() == path) return object.get();
    }
    return nullptr;
  }
  // These accessors dereference without a check, so the path and the component must exist in the
  // scene.
  game::Player& hero() const { return *ObjectAt("IslandGroup/Hero")->GetComponent<game::Player>(); }
  game::Friend& edward() const { return *ObjectAt("IslandGroup/Edward")->GetComponent<game::Friend>(); }
  game::FriendElina& elina() const { return *ObjectAt("IslandGroup/Elina")->GetComponent<game::FriendElina>(); }

  // Members are destroyed in reverse order: the scene goes first, while the log capture, the
  // temporary directory and the save still exist. The capture also exists before the constructor
  // body runs, so it covers the load.
  FreshSave save;
  TempDir silence;
  std::string previousContent;
  hl::LogCapture log;
  hl::Scene scene;
};

}  // namespace

TEST_CASE("on the island Edward stands by the hero; Elina waits at her house only once her island is open") {
  for (const int open : {0, 1}) {
    CAPTURE(open);
    IslandScene game([open] { UserData::SetValueKey("IslandLock_{0}", 2, open); });
    CHECK(glm::distance(game.edward().transform().position(), game.hero().transform().position()) < 2.5f);
    CHECK(CompanionLink::Of(CompanionLink::Who::Edward) != nullptr);
    CHECK(game.ObjectAt("IslandGroup/Elina")->activeSelf() == (open == 1));
    // Her link has to be absent, not just idle, while her object is inactive.
    CHECK((CompanionLink::Of(CompanionLink::Who::Elina) != nullptr) == (open == 1));
    if (open == 1) CHECK(glm::distance(game.elina().transform().position(), game.elina().housePoint) < 1e-3f);
  }
}

TEST_CASE("a joined Elina starts at her place in the forest, and the party revives there and on the beach") {
  IslandScene game([] {
    UserData::SetValueKey("IslandLock_{0}", 2, 1);
    UserData::SetIsUnlockElina(1);
  });
  game::FriendElina& elina = game.elina();
  CHECK(glm::distance(elina.transform().position(), elina.playerPoint) < 1e-3f);
  // The blow lands on Edward alone, yet Elina and the hero must be down at once.
  game.edward().AttackedByEnemy(500.f);
  CHECK(elina.friendState == CompanionState::Die);
  CHECK(game.hero()._myState == game::Player::State::Die);
  // 245 frames, just over the four seconds that the party stays down.
  game.scene.Step(4 * 60 + 5);
  CHECK(elina.friendState != CompanionState::Die);
  CHECK(game.edward().friendState != CompanionState::Die);
  CHECK(glm::distance(game.edward().transform().position(), game.hero().transform().position()) < 2.5f);
}

TEST_CASE("the island's chickens and pigs wander around their homes and give meat to Edward") {
  IslandScene game([] {});
  const auto animals = game.ObjectAt("IslandGroup/Animals")->GetComponentsInChildren<game::TheChicken>();
  REQUIRE(animals.size() >= 4);
  int pigs = 0;
  for (const game::TheChicken* animal : animals) pigs += animal->IsPig ? 1 : 0;
  CHECK(pigs >= 2);
  CHECK(pigs < static_cast<int>(animals.size()));
  // Edward is taken to the first hen; he butchers it by himself.
  game::TheChicken* hen = nullptr;
  for (game::TheChicken* animal : animals) {
    if (!animal->IsPig && !hen) hen = animal;
  }
  REQUIRE(hen);
  // The hen's position is read only after this second, so the offsets below start from where she
  // stands by then.
  game.scene.Step(60);
  game.hero().transform().SetPosition(hen->transform().position() + hl::Vec3{2.f, 0.f, 0.f});
  // Edward ends up about 1.4 units from the hen and the hero 2, so Edward is the nearer one.
  game.edward().transform().SetPosition(hen->transform().position() + hl::Vec3{1.f, 0.f, 1.f});
  game.scene.Step(4 * 60);
  // The hens west of the farm keep close together: he may take a second one in passing.
  CHECK(UserData::ChickenAmount() >= 2);
  // Each hen gives two pieces, so one hen makes 2 and a second one 4; an odd amount would mean a
  // partial harvest.
  CHECK(UserData::ChickenAmount() % 2 == 0);
  CHECK_FALSE(hen->gameObject().CompareTag("Animal"));
  for (const game::TheChicken* animal : animals) {
    const hl::Vec3 at = animal->transform().position();
    // The range is checked per axis, so it is a square around firstPoint, with 0.05 of slack.
    CHECK(std::abs(at.x - animal->firstPoint.x) <= animal->idleRadius + 0.05f);
    CHECK(std::abs(at.z - animal->firstPoint.z) <= animal->idleRadius + 0.05f);
  }
}

TEST_CASE("the fishing spot on the beach lands a fish into the bag for each cast") {
  IslandScene game([] {});
  const hl::GameObject* spot = game.ObjectAt("IslandGroup/FishingSpots/FishingSpot1");
  REQUIRE(spot);
  CHECK(spot->CompareTag("FishingZone"));
  game.hero().transform().SetPosition(spot->transform().position() + hl::Vec3{0.f, 0.f, 1.f});
  game.scene.Step(2);
  CHECK(game.hero()._myState == game::Player::State::CauCa);
  // Six seconds cover one whole cast; the next fish would be due only at about nine.
  game.scene.Step(6 * 60);
  CHECK(UserData::FishAmount() == 1);
}

TEST_CASE("the hero butchers a pig he walks up to; it cries for him and gives four pieces of pork") {
  IslandScene game([] {});
  game::TheChicken* pig = nullptr;
  for (game::TheChicken* animal : game.ObjectAt("IslandGroup/Animals")->GetComponentsInChildren<game::TheChicken>()) {
    if (animal->IsPig && !pig) pig = animal;
  }
  REQUIRE(pig);
  game.hero().transform().SetPosition(pig->transform().position() + hl::Vec3{0.f, 0.f, -1.f});
  game.scene.Step(2);
  // The pig counts as dead after two frames, while the pork is checked only three seconds later.
  CHECK(pig->wasDie());
  CHECK(pig->IsPlayerFocus);
  game.scene.Step(3 * 60);
  CHECK(UserData::PorkAmount() == 4);
  // The message says that there is no SE named SE_Pig, so the cry shows as a log line; a count of
  // one means it was asked for once.
  CHECK(game.log.Count("SE_Pigという名前のSEがありません") == 1);
}
