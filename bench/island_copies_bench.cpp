#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/instantiate.h"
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

// The first island's land, field and camps copied side by side, every node taking a hit
// whenever it is ready: a frame should cost about the number of copies times one island.
void BM_IslandCopies(benchmark::State& state) {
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
  const char* groups[] = {"IslandGroup/FirstIsland", "IslandGroup/Field", "IslandGroup/Enemies"};
  const auto copies = static_cast<int>(state.range(0));
  for (int copy = 1; copy < copies; ++copy) {
    for (const char* path : groups) {
      hl::GameObject* original = scene.Find(path);
      if (!original) {
        state.SkipWithError((std::string("the Game scene has no ") + path).c_str());
        return;
      }
      const hl::Vec3 at = original->transform().position() + hl::Vec3(130.f * static_cast<float>(copy), 0.f, 0.f);
      hl::Instantiate(original, at, original->transform().rotation(), original->transform().parent());
    }
  }
  scene.Step();

  game::GameManager* manager = game::GameManager::Instance();
  const auto plants = scene.FindObjectsOfType<game::TheTree>();
  const auto apples = scene.FindObjectsOfType<game::TheAppleTree>();
  const auto rocks = scene.FindObjectsOfType<game::TheStone>();
  const auto woods = scene.FindObjectsOfType<game::TheTreeForWood>();
  for (auto _ : state) {
    if (manager) manager->IsShowStory = false;
    for (game::TheTree* plant : plants) plant->ThuHoach();
    for (game::TheAppleTree* tree : apples) tree->ThuHoach(true);
    for (game::TheStone* rock : rocks) rock->ThuHoach(true);
    for (game::TheTreeForWood* tree : woods) tree->ThuHoach(true);
    scene.Step();
  }
  state.counters["enemies"] = static_cast<double>(scene.FindObjectsOfType<game::Enemy>().size());
  state.counters["objects"] = static_cast<double>(scene.objects().size());
  // Game seconds simulated per wall-clock second.
  state.counters["game_s_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_IslandCopies)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
