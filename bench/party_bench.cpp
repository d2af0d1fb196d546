#include <benchmark/benchmark.h>

#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/resources.h"
#include "engine/content/scene_file.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/store/save_store.h"
#include "game/characters/friend.h"
#include "game/characters/friend_elina.h"
#include "game/characters/player.h"
#include "game/combat/enemy.h"
#include "game/flow/game_manager.h"
#include "game/foundation/game_components.h"
#include "game/foundation/user_data.h"
#include "game/resources/the_apple_tree.h"
#include "game/resources/the_chicken.h"
#include "game/resources/the_stone.h"
#include "game/resources/the_tree.h"
#include "game/resources/the_tree_for_wood.h"

namespace {

// One frame of the first island with the whole party at work: the hero in the first camp's
// fight with Edward and Elina beside him, every node and animal being harvested whenever it is
// ready, their products flying. The party and the enemies are healed every frame, so the
// fight never ends.
void BM_PartyFrame(benchmark::State& state) {
  hl::LogCapture quiet;
  hl::SaveStore::UseBackend(nullptr);
  game::detail::ResetUserDataCache();
  hl::RegisterEngineComponents(hl::ComponentRegistry::Instance());
  game::RegisterGameComponents(hl::ComponentRegistry::Instance());
  hl::Resources::SetContentRoot(HL_SOURCE_DIR "/content");
  game::UserData::SetFocusIslandIndex(0);
  game::UserData::SetStoryIndex(4);
  game::UserData::SetValueKey("IslandLock_{0}", 2, 1);
  game::UserData::SetIsUnlockElina(1);

  hl::Scene scene(5);
  if (!hl::LoadSceneFile(scene, hl::SceneFileOf("Game"))) {
    state.SkipWithError("the Game scene does not load");
    return;
  }
  scene.Step();
  game::GameManager* manager = game::GameManager::Instance();
  game::Player* hero = game::Player::Instance();
  game::Friend* edward = game::Friend::Instance();
  game::FriendElina* elina = game::FriendElina::Instance();
  if (!hero || !edward || !elina) {
    state.SkipWithError("the party is not all there");
    return;
  }
  hero->transform().SetPosition({-2.f, 0.f, -9.2f});
  edward->transform().SetPosition({-3.5f, 0.f, -10.f});
  elina->transform().SetPosition({-0.5f, 0.f, -10.f});
  const auto plants = scene.FindObjectsOfType<game::TheTree>();
  const auto apples = scene.FindObjectsOfType<game::TheAppleTree>();
  const auto rocks = scene.FindObjectsOfType<game::TheStone>();
  const auto woods = scene.FindObjectsOfType<game::TheTreeForWood>();
  const auto animals = scene.FindObjectsOfType<game::TheChicken>();
  const auto enemies = scene.FindObjectsOfType<game::Enemy>();
  double frames = 0, companionsFighting = 0;
  for (auto _ : state) {
    if (manager) manager->IsShowStory = false;
    hero->HP = hero->DefaultHP;
    edward->HP = edward->DefaultHP;
    elina->HP = elina->DefaultHP;
    for (game::Enemy* enemy : enemies) {
      if (enemy->enemyState != game::Enemy::EState::Die) enemy->ResetHP();
    }
    for (game::TheTree* plant : plants) plant->ThuHoach();
    for (game::TheAppleTree* tree : apples) tree->ThuHoach(true);
    for (game::TheStone* rock : rocks) rock->ThuHoach(true);
    for (game::TheTreeForWood* tree : woods) tree->ThuHoach(true);
    for (game::TheChicken* animal : animals) animal->ShowAttackedEffect(false);
    scene.Step();
    frames += 1;
    companionsFighting += (edward->friendState == game::CompanionState::Attack ? 0.5 : 0.0) +
                          (elina->friendState == game::CompanionState::Attack ? 0.5 : 0.0);
  }
  // The share of frames in which a companion was striking, so a run shows the party at work.
  state.counters["fighting"] = frames > 0 ? companionsFighting / frames : 0.0;
  state.counters["animals"] = static_cast<double>(animals.size());
  state.counters["objects"] = static_cast<double>(scene.objects().size());
}

BENCHMARK(BM_PartyFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
