#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/game_scene_bench.h"
#include "engine/input/input_system.h"

namespace {

// One frame of the first island with everything awake: the hero walking circles under a
// held finger across the beach and the farm, every enemy, node and the boss running.
void BM_HeroWalkingIsland(benchmark::State& state) {
  bench::FreshGame(0, 2);
  hl::Scene scene(7);
  if (!bench::OpenGameScene(state, scene)) return;
  hl::InputSystem& input = scene.System<hl::InputSystem>();
  input.PointerDown(320.f, 500.f);
  scene.Step(2);
  float angle = 0.f;
  for (auto _ : state) {
    angle += 0.02f;
    input.PointerMove(320.f + 120.f * std::cos(angle), 500.f + 120.f * std::sin(angle));
    scene.Step();
  }
  state.counters["objects"] = static_cast<double>(scene.objects().size());
}

BENCHMARK(BM_HeroWalkingIsland)->Unit(benchmark::kMicrosecond);

}  // namespace
