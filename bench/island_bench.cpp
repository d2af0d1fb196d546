#include <benchmark/benchmark.h>

#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/resources.h"
#include "engine/content/scene_file.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/store/save_store.h"
#include "game/combat/enemy.h"
#include "game/flow/game_manager.h"
#include "game/foundation/game_components.h"
#include "game/foundation/user_data.h"
#include "game/resources/the_apple_tree.h"
#include "game/resources/the_stone.h"
#include "game/resources/the_tree.h"
#include "game/resources/the_tree_for_wood.h"

namespace {

// One frame of the first island in play: every enemy wandering or fighting, every node being
// harvested in turn, products flying, the hero standing among them.
void BM_IslandFrame(benchmark::State& state) {
  hl::LogCapture quiet;
  hl::SaveStore::UseBackend(nullptr);
  game::detail::ResetUserDataCache();
  hl::RegisterEngineComponents(hl::ComponentRegistry::Instance());
  game::RegisterGameComponents(hl::ComponentRegistry::Instance());
  hl::Resources::SetContentRoot(HL_SOURCE_DIR "/content");
  game::UserData::SetFocusIslandIndex(0);

  hl::Scene scene(5);
  if (!hl::LoadSceneFile(scene, hl::SceneFileOf("Game"))) {
    state.SkipWithError("the Game scene does not load");
    return;
  }
  scene.Step();
  game::GameManager* manager = game::GameManager::Instance();
  const auto enemies = scene.FindObjectsOfType<game::Enemy>();
  const auto plants = scene.FindObjectsOfType<game::TheTree>();
  const auto apples = scene.FindObjectsOfType<game::TheAppleTree>();
  const auto rocks = scene.FindObjectsOfType<game::TheStone>();
  const auto woods = scene.FindObjectsOfType<game::TheTreeForWood>();
  for (auto _ : state) {
    if (manager) manager->IsShowStory = false;
    // Every node takes a hit whenever it is ready: the busiest the island gets.
    for (game::TheTree* plant : plants) plant->ThuHoach();
    for (game::TheAppleTree* tree : apples) tree->ThuHoach(true);
    for (game::TheStone* rock : rocks) rock->ThuHoach(true);
    for (game::TheTreeForWood* tree : woods) tree->ThuHoach(true);
    scene.Step();
  }
  state.counters["enemies"] = static_cast<double>(enemies.size());
  state.counters["nodes"] = static_cast<double>(plants.size() + apples.size() + rocks.size() + woods.size());
  state.counters["objects"] = static_cast<double>(scene.objects().size());
}

BENCHMARK(BM_IslandFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
