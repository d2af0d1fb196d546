#include <benchmark/benchmark.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/scene.h"

// Outside the unnamed namespace, like the game's classes: a cast that misses compares names then.
namespace frame_loop_bench {

// Components shaped like the game's: most have no per-frame hook at all (colliders, renderers,
// labels), many sit on hidden objects (closed windows, pooled effects), a few update.
struct Still : hl::Component {};
struct Counter : hl::Component {
  std::size_t* ticks = nullptr;
  void Update() override { ++*ticks; }
};

// Many classes, as in the game's scene, so type look-ups meet classes other than the one asked
// for, each below a base of its own as most of the game's are.
template <int N>
struct Part : hl::Component {};
template <int N>
struct Kind : Part<N % 4> {};

template <int... N>
void AddKinds(hl::GameObject& object, std::integer_sequence<int, N...>) {
  (object.AddComponent<Kind<N>>(), ...);
}

// Of every ten objects: one active updater, three hidden updaters, six without any hook.
void BM_FrameMostlyIdle(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  hl::Scene scene(7);
  std::size_t ticks = 0;
  for (int i = 0; i < count; ++i) {
    hl::GameObject* object = scene.CreateGameObject("Node");
    object->AddComponent<Still>();
    object->AddComponent<Still>();
    if (i % 10 < 4) object->AddComponent<Counter>()->ticks = &ticks;
    if (i % 10 >= 1 && i % 10 < 4) object->SetActive(false);
  }
  scene.Step(2);
  for (auto _ : state) scene.Step();
  benchmark::DoNotOptimize(ticks);
  state.counters["components"] = 2.0 * count + 0.4 * count;
}
BENCHMARK(BM_FrameMostlyIdle)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// What a manager's search for its targets costs in a scene of many kinds of component.
void BM_FindObjectsOfTypeManyClasses(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  hl::Scene scene(7);
  for (int i = 0; i < count; ++i) {
    hl::GameObject* object = scene.CreateGameObject("Node");
    AddKinds(*object, std::make_integer_sequence<int, 24>{});
    if (i % 50 == 0) object->AddComponent<Still>();
  }
  std::size_t found = 0;
  for (auto _ : state) {
    found += scene.FindObjectsOfType<Still>().size();
    found += scene.FindObjectOfType<Kind<23>>() != nullptr;
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_FindObjectsOfTypeManyClasses)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// World rotations read again and again below a deep hierarchy, as collider shapes do each step,
// with one joint turning each round.
void BM_DeepRotations(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  hl::Scene scene(7);
  hl::Transform* parent = nullptr;
  std::vector<hl::Transform*> chain;
  for (int i = 0; i < depth; ++i) {
    hl::GameObject* object = scene.CreateGameObject("Joint", parent);
    object->transform().SetLocalEulerAngles({0.f, 10.f, 5.f});
    parent = &object->transform();
    chain.push_back(parent);
  }
  std::vector<hl::Transform*> leaves;
  for (int i = 0; i < 64; ++i) leaves.push_back(&scene.CreateGameObject("Leaf", parent)->transform());
  float angle = 0.f;
  float sum = 0.f;
  for (auto _ : state) {
    angle += 1.f;
    chain[chain.size() / 2]->SetLocalEulerAngles({0.f, angle, 0.f});
    for (int read = 0; read < 4; ++read) {
      for (const hl::Transform* leaf : leaves) sum += leaf->rotation().w + leaf->lossyScale().x;
    }
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_DeepRotations)->Arg(4)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace frame_loop_bench
