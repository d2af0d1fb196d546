#include <benchmark/benchmark.h>

#include "bench/game_scene_bench.h"
#include "engine/content/object_path.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_system.h"
#include "game/inventory/bag_manager.h"

namespace {

// The game's own island screen from the real scene and the atlases the build bakes: the bag
// window and its detail panel open over the heads-up display, every slot holding something.
// False, with the benchmark marked skipped, when it cannot be had.
bool OpenBagOnIsland(benchmark::State& state, hl::Scene& scene) {
  bench::FreshGame(0, 2);
  hl::UiAtlases::SetAssetsRoot(HL_BINARY_DIR "/assets");
  for (int item = 0; item < 8; ++item) game::SetStoredAmount(static_cast<game::ItemType>(item), 10 * item + 3);
  game::UserData::SetCoins(1500);
  if (!bench::OpenGameScene(state, scene)) return false;
  hl::GameObject* bag = hl::FindObjectByPath(scene, "UI/BagWindow");
  hl::GameObject* cover = hl::FindObjectByPath(scene, "LoadingCanvas/Loading");
  if (!bag || !cover) {
    state.SkipWithError("the scene has no bag window or no loading cover");
    return false;
  }
  // The launch cover fades out after the hand-over.
  for (int frame = 0; frame < 60 * 60 && cover->activeInHierarchy(); ++frame) scene.Step();
  bag->SetActive(true);
  scene.Step();
  // The detail panel of the first slot, with its texts, buttons and the party's bars.
  if (hl::GameObject* slot = hl::FindObjectByPath(scene, "UI/BagWindow/Panel/Slot0")) {
    if (auto* item = slot->GetComponent<game::MainItem>()) item->OnClick();
  }
  scene.Step();
  hl::UiSystem::Of(scene).Refresh();
  return true;
}

// The coin counter shows a new amount every frame: a full layout and a new draw list.
void BM_UiGameBagChanging(benchmark::State& state) {
  hl::Scene scene;
  if (!OpenBagOnIsland(state, scene)) return;
  hl::UiSystem& ui = hl::UiSystem::Of(scene);
  int count = 0;
  for (auto _ : state) {
    game::UserData::SetCoins(1000 + (count++ % 5000));
    ui.Refresh();
    benchmark::DoNotOptimize(ui.drawList().quads.data());
  }
  state.counters["quads"] = static_cast<double>(ui.drawList().quads.size());
}
BENCHMARK(BM_UiGameBagChanging)->Unit(benchmark::kMicrosecond);

// The same screen when nothing changed.
void BM_UiGameBagUnchanged(benchmark::State& state) {
  hl::Scene scene;
  if (!OpenBagOnIsland(state, scene)) return;
  hl::UiSystem& ui = hl::UiSystem::Of(scene);
  const auto built = ui.drawList().version;
  for (auto _ : state) {
    ui.Refresh();
    benchmark::DoNotOptimize(ui.drawList().version);
  }
  if (ui.drawList().version != built) state.SkipWithError("the draw list was rebuilt without a change");
}
BENCHMARK(BM_UiGameBagUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
