#include <benchmark/benchmark.h>

#include "bench/game_scene_bench.h"
#include "game/combat/enemy.h"

namespace {

// One frame of the first island in play: every enemy wandering or fighting, every node being
// harvested in turn, products flying, the hero standing among them.
void BM_IslandFrame(benchmark::State& state) {
  bench::FreshGame(0, 2);
  hl::Scene scene(5);
  if (!bench::OpenGameScene(state, scene)) return;
  game::GameManager* manager = game::GameManager::Instance();
  const bench::IslandNodes nodes(scene);
  for (auto _ : state) {
    if (manager) manager->IsShowStory = false;
    nodes.HitWhenReady();
    scene.Step();
  }
  state.counters["enemies"] = static_cast<double>(scene.FindObjectsOfType<game::Enemy>().size());
  state.counters["nodes"] = nodes.count();
  state.counters["objects"] = static_cast<double>(scene.objects().size());
}

BENCHMARK(BM_IslandFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
