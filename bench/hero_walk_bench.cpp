#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio/audio_clips.h"
#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/resources.h"
#include "engine/content/scene_file.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/log/debug.h"
#include "engine/store/save_store.h"
#include "game/foundation/application_start.h"
#include "game/foundation/game_components.h"
#include "game/foundation/user_data.h"

namespace {

// One frame of the first island with everything awake: the hero walking circles under a
// held finger across the beach and the farm, every enemy, node and the boss running.
void BM_HeroWalkingIsland(benchmark::State& state) {
  hl::Debug::SetEcho(false);
  hl::SaveStore::UseBackend(nullptr);
  hl::Resources::SetContentRoot(HL_SOURCE_DIR "/content");
  hl::AudioClips::SetAssetsRoot(HL_SOURCE_DIR "/build/no-assets");
  hl::RegisterEngineComponents(hl::ComponentRegistry::Instance());
  game::RegisterGameComponents(hl::ComponentRegistry::Instance());
  game::UserData::SetFocusIslandIndex(0);
  game::UserData::SetStoryIndex(2);

  hl::Scene scene(7);
  game::StartApplication();
  if (!hl::LoadSceneFile(scene, HL_SOURCE_DIR "/content/scenes/Game.json")) {
    state.SkipWithError("the Game scene did not load");
    return;
  }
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
  hl::Debug::SetEcho(true);
}

BENCHMARK(BM_HeroWalkingIsland)->Unit(benchmark::kMicrosecond);

}  // namespace
