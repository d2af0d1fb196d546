#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"

namespace {

// A little per-frame work: drift on a small circle, like an idle animal.
struct Drifter : hl::Component {
  float phase = 0.f;
  hl::Vec3 home{0.f};
  void Start() override { home = transform().position(); }
  void Update() override {
    phase += hl::Time::deltaTime();
    transform().SetPosition(home + hl::Vec3(std::cos(phase) * 0.2f, 0.f, std::sin(phase) * 0.2f));
  }
};

// Asks the neighbourhood queries the game's characters ask every frame.
struct Prober : hl::Component {
  float extent = 1.f;
  std::size_t found = 0;
  void Update() override {
    for (int i = 0; i < 100; ++i) {
      const hl::Vec3 center{hl::Random::Range(0.f, extent), 0.f, hl::Random::Range(0.f, extent)};
      found += hl::Physics::OverlapSphere(center, 1.5f).size();
    }
  }
};

// Objects two units apart on a square, so density (and work per query) stays the same as it grows.
void BM_FrameStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  hl::Scene scene(42);
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  for (int i = 0; i < count; ++i) {
    hl::GameObject* object = scene.CreateGameObject("Node");
    object->transform().SetPosition({2.f * static_cast<float>(i % side), 0.f, 2.f * static_cast<float>(i / side)});
    object->AddComponent<Drifter>();
    object->AddComponent<hl::SphereCollider>();
  }
  Prober* prober = scene.CreateGameObject("Prober")->AddComponent<Prober>();
  prober->extent = 2.f * static_cast<float>(side);
  scene.Step(2);
  for (auto _ : state) scene.Step();
  benchmark::DoNotOptimize(prober->found);
  state.counters["objects"] = count;
  state.counters["found_per_query"] =
      static_cast<double>(prober->found) / (100.0 * static_cast<double>(scene.frameCount()));
}

BENCHMARK(BM_FrameStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
