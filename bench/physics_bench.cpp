// Physics cost per frame as the world grows: worlds of N colliders at the same density
// (one per 9 square units), so linear growth shows as a flat time per collider.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

using namespace hl;

constexpr int kQueriesPerFrame = 100;
constexpr float kQueryRadius = 1.5f;

float Side(int count) { return std::sqrt(static_cast<float>(count) * 9.f); }

// Drifts its object a little each frame; every so many of them also look around, as enemies do.
struct Wanderer : Component {
  bool looks = false;
  std::size_t found = 0;
  void Update() override {
    const float t = static_cast<float>(scene().time());
    transform().Translate({0.02f * std::sin(t + static_cast<float>(id().index)), 0.f, 0.02f * std::cos(t)});
    if (looks) found += Physics::OverlapSphere(transform().position(), kQueryRadius).size();
  }
};

void Scatter(Scene& scene, int count, bool wander) {
  const float side = Side(count);
  const int lookEvery = std::max(1, count / kQueriesPerFrame);
  for (int i = 0; i < count; ++i) {
    GameObject* object = scene.CreateGameObject("c");
    object->transform().SetPosition({scene.random().Range(0.f, side), 0.5f, scene.random().Range(0.f, side)});
    object->AddComponent<SphereCollider>()->SetRadius(0.5f);
    if (wander) object->AddComponent<Wanderer>()->looks = i % lookEvery == 0;
  }
}

// 100 queries on a still world.
void BM_OverlapSphereStill(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene(7);
  Scatter(scene, count, false);
  const float side = Side(count);
  std::size_t found = 0;
  for (auto _ : state) {
    for (int q = 0; q < kQueriesPerFrame; ++q) {
      const Vec3 at{side * static_cast<float>(q % 10) / 10.f, 0.5f, side * static_cast<float>(q / 10) / 10.f};
      found += Physics::OverlapSphere(at, kQueryRadius).size();
    }
  }
  benchmark::DoNotOptimize(found);
  state.SetComplexityN(count);
}
BENCHMARK(BM_OverlapSphereStill)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

// A whole frame: every object moves in Update and 100 of them query between the moves,
// so the grid is brought up to date before each query.
void BM_FrameMovingAndQuerying(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene(7);
  Scatter(scene, count, true);
  scene.Step();
  for (auto _ : state) scene.Step();
  state.SetComplexityN(count);
}
BENCHMARK(BM_FrameMovingAndQuerying)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

// Touch rays from high above, the way the camera casts them onto the ground.
void BM_RaycastAllFromAbove(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene(7);
  Scatter(scene, count, false);
  const float side = Side(count);
  GameObject* ground = scene.CreateGameObject("ground");
  ground->transform().SetPosition({side * 0.5f, -0.5f, side * 0.5f});
  ground->AddComponent<BoxCollider>()->SetSize({side, 1.f, side});
  std::size_t hits = 0;
  for (auto _ : state) {
    for (int r = 0; r < 10; ++r) {
      const Vec3 target{side * (0.05f + 0.09f * static_cast<float>(r)), 0.f, side * 0.5f};
      hits += Physics::RaycastAll(target + Vec3(0.f, 30.f, -20.f), Vec3(0.f, -30.f, 20.f)).size();
    }
  }
  benchmark::DoNotOptimize(hits);
  state.SetComplexityN(count);
}
BENCHMARK(BM_RaycastAllFromAbove)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();

// Forty pieces thrown up among the colliders, stepped until they have landed; the steady cost
// of a frame while they fall and roll.
void BM_FrameWithFallingPieces(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<Scene>(7);
    Scatter(*scene, count, false);
    GameObject* ground = scene->CreateGameObject("ground");
    ground->transform().SetPosition({0.f, -0.5f, 0.f});
    ground->AddComponent<BoxCollider>()->SetSize({4.f * Side(count), 1.f, 4.f * Side(count)});
    for (int i = 0; i < 40; ++i) {
      GameObject* piece = scene->CreateGameObject("piece");
      piece->transform().SetPosition({1.f + 0.3f * static_cast<float>(i), 3.f, 1.f});
      piece->AddComponent<BoxCollider>()->SetSize({0.4f, 0.8f, 0.4f});
      auto* body = piece->AddComponent<Rigidbody>();
      body->AddForce({100.f, 300.f, -100.f});
      body->AddTorque({-300.f, 0.f, 100.f});
    }
    state.ResumeTiming();
    scene->Step(60);
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_FrameWithFallingPieces)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// The hero walking a few centimetres a frame among the colliders (second argument 0), or flung
// a thousand units back and forth at once (1): ordinary moves step, moves too long for the steps
// sweep them, and neither should cost much more as the world grows.
void BM_MoverMove(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const float reach = state.range(1) ? 1000.f : 0.05f;
  Scene scene(7);
  Scatter(scene, count, false);
  const float side = Side(count);
  GameObject* ground = scene.CreateGameObject("ground");
  ground->transform().SetPosition({side * 0.5f, -0.5f, side * 0.5f});
  ground->AddComponent<BoxCollider>()->SetSize({side, 1.f, side});
  GameObject* hero = scene.CreateGameObject("hero");
  hero->transform().SetPosition({side * 0.5f, 0.f, side * 0.5f});
  auto* mover = hero->AddComponent<CharacterController>();
  mover->SetCenter({0.f, 1.f, 0.f});
  float angle = 0.f;
  for (auto _ : state) {
    angle += 2.4f;
    mover->Move({reach * std::cos(angle), -0.01f, reach * std::sin(angle)});
  }
  benchmark::DoNotOptimize(hero->transform().position());
}
BENCHMARK(BM_MoverMove)->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
