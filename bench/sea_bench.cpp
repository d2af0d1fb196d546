#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/game_scene_bench.h"
#include "engine/input/input_system.h"
#include "game/combat/enemy_ship.h"
#include "game/combat/ship.h"

namespace {

// One frame at sea with every zone open and every enemy ship afloat or sinking: the ship
// sailing circles under a held finger among them, a fresh volley fired every second so
// rockets are always in flight, hits, wrecks, coins and currents all at work.
void BM_ShipAtSea(benchmark::State& state) {
  bench::FreshGame(999, 1);
  hl::Scene scene(7);
  if (!bench::OpenGameScene(state, scene)) return;
  hl::GameObject* sea = scene.Find("SeaGroup");
  for (const char* zone : {"SeaZone1", "SeaZone2"}) {
    if (hl::Transform* found = sea ? sea->transform().Find(zone) : nullptr) found->gameObject().SetActive(true);
  }
  scene.Step();
  game::GameManager* manager = game::GameManager::Instance();
  game::PlayerBoat* boat = game::PlayerBoat::Instance();
  const std::vector<game::EnemyBoat*> enemies = scene.FindObjectsOfType<game::EnemyBoat>();
  if (!manager || !boat || enemies.empty()) {
    state.SkipWithError("the sea is incomplete");
    return;
  }
  manager->IsShowStory = false;

  hl::InputSystem& input = scene.System<hl::InputSystem>();
  input.PointerDown(320.f, 450.f);
  scene.Step(2);
  float angle = 0.f;
  std::size_t frame = 0;
  for (auto _ : state) {
    angle += 0.02f;
    input.PointerMove(320.f + 120.f * std::cos(angle), 450.f + 120.f * std::sin(angle));
    if (frame++ % 60 == 0) {
      boat->isAttacking = false;
      boat->Attack(enemies[(frame / 60) % enemies.size()]->firstPos);
    }
    scene.Step();
  }
  state.counters["objects"] = static_cast<double>(scene.objects().size());
  state.counters["enemy ships"] = static_cast<double>(enemies.size());
}

BENCHMARK(BM_ShipAtSea)->Unit(benchmark::kMicrosecond);

}  // namespace
