#include <benchmark/benchmark.h>

#include <string>

#include "bench/game_scene_bench.h"
#include "engine/content/instantiate.h"
#include "game/combat/enemy.h"

namespace {

// The first island's land, field and camps copied side by side, every node taking a hit
// whenever it is ready: a frame should cost about the number of copies times one island.
void BM_IslandCopies(benchmark::State& state) {
  bench::FreshGame(0, 2);
  hl::Scene scene(5);
  if (!bench::OpenGameScene(state, scene)) return;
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
  const bench::IslandNodes nodes(scene);
  for (auto _ : state) {
    if (manager) manager->IsShowStory = false;
    nodes.HitWhenReady();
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
