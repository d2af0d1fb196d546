// Frames of the game drawn headless at the phone's portrait size through EGL: the sea and
// the island with a fight, each a whole frame (one game step, then the drawing, finished),
// and the time from nothing to the first drawn frame. The small frames (240 x 320) are what
// a frame costs the CPU when filling pixels costs next to nothing; the "Stretched" ones draw
// the world at a third of the pixels, with four samples a pixel, and stretch it over the screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/resources.h"
#include "engine/content/scene_file.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/input/input_system.h"
#include "engine/log/debug.h"
#include "engine/render/gl/gl_headless.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_system.h"
#include "game/foundation/user_data.h"
#include "game/game_components.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kSeaIndex = 999;

// Taps the launch cover's skip button when the scene has one, so the frames are of play.
void PastTheLaunchCover(hl::Scene& scene) {
  hl::GameObject* skip = scene.Find("LoadingCanvas/Loading/ButtonSkip");
  if (!skip) return;
  const auto rect = hl::UiSystem::ScreenRectOf(*skip);
  if (!rect) return;
  const float x = (*rect).x + (*rect).z * 0.5f;
  const float y = (*rect).y + (*rect).w * 0.5f;
  hl::InputSystem& input = scene.System<hl::InputSystem>();
  input.PointerDown(x, y);
  scene.Step();
  input.PointerUp(x, y);
  scene.Step(10);
}

bool LoadGame(hl::Scene& scene, int focusIsland, int width = kWidth, int height = kHeight) {
  hl::SaveStore::UseBackend(nullptr);
  game::detail::ResetUserDataCache();
  hl::RegisterEngineComponents(hl::ComponentRegistry::Instance());
  game::RegisterGameComponents(hl::ComponentRegistry::Instance());
  hl::Resources::SetContentRoot(HL_SOURCE_DIR "/content");
  hl::UiAtlases::SetAssetsRoot(HL_BINARY_DIR "/assets");
  hl::Device::SetScreenSize(width, height);
  game::UserData::SetFocusIslandIndex(focusIsland);
  // The stories up to the landing are behind the player.
  game::UserData::SetStoryIndex(focusIsland == kSeaIndex ? 1 : 2);
  return hl::LoadSceneFile(scene, hl::SceneFileOf("Game"));
}

// The hero walks from the beach, west of the fireplace, into the first camp, where the fight starts.
void WalkIntoTheFirstCamp(hl::Scene& scene) {
  hl::InputSystem& input = scene.System<hl::InputSystem>();
  scene.Step(4);
  input.PointerDown(270.f, 300.f);
  for (int i = 1; i <= 150; ++i) {
    scene.Step();
    input.PointerMove(270.f - 15.f * static_cast<float>(i) / 150.f, 300.f + 120.f * static_cast<float>(i) / 150.f);
  }
  scene.Step();
  input.PointerUp(255.f, 420.f);
  scene.Step(90);
}

struct Screen {
  int width = kWidth;
  int height = kHeight;
  long worldPixels = 0;
};

void DrawnFrames(benchmark::State& state, int focusIsland, bool fight, Screen screen = {}) {
  hl::LogCapture quiet;
  std::string why;
  auto gl = hl::HeadlessGl::Create(screen.width, screen.height, why);
  if (!gl) {
    state.SkipWithError(("no GL: " + why).c_str());
    return;
  }
  auto renderer = hl::GlRenderer::Create(why);
  std::string note;
  if (!renderer || !renderer->DrawInterface(HL_BINARY_DIR "/assets", why, note)) {
    state.SkipWithError(why.c_str());
    return;
  }
  renderer->SetWorldTarget(screen.worldPixels, 4);
  hl::Scene scene(5);
  if (!LoadGame(scene, focusIsland, screen.width, screen.height)) {
    state.SkipWithError("the Game scene does not load");
    return;
  }
  scene.Step();
  PastTheLaunchCover(scene);
  if (fight) WalkIntoTheFirstCamp(scene);
  hl::FrameStats stats;
  for (auto _ : state) {
    scene.Step();
    stats = renderer->Render(scene, screen.width, screen.height);
    gl->Finish();
  }
  state.SetItemsProcessed(state.iterations());  // items per second: frames per second
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["state_changes"] = stats.stateChanges;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
}

void BM_SeaFrame(benchmark::State& state) { DrawnFrames(state, kSeaIndex, false); }
void BM_IslandFightFrame(benchmark::State& state) { DrawnFrames(state, 0, true); }
void BM_SeaFrameSmall(benchmark::State& state) { DrawnFrames(state, kSeaIndex, false, {240, 320, 0}); }
void BM_IslandFightFrameSmall(benchmark::State& state) { DrawnFrames(state, 0, true, {240, 320, 0}); }
void BM_SeaFrameStretched(benchmark::State& state) {
  DrawnFrames(state, kSeaIndex, false, {kWidth, kHeight, kWidth * kHeight / 3});
}
void BM_IslandFightFrameStretched(benchmark::State& state) {
  DrawnFrames(state, 0, true, {kWidth, kHeight, kWidth * kHeight / 3});
}

// From no context at all to the first frame on screen: the context, the shaders, the scene,
// one step and one drawing. The first run also loads the driver.
void BM_StartToFirstFrame(benchmark::State& state) {
  hl::LogCapture quiet;
  double first = -1.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    std::string why;
    auto gl = hl::HeadlessGl::Create(kWidth, kHeight, why);
    if (!gl) {
      state.SkipWithError(("no GL: " + why).c_str());
      return;
    }
    auto renderer = hl::GlRenderer::Create(why);
    std::string note;
    hl::Scene scene(5);
    if (!renderer || !renderer->DrawInterface(HL_BINARY_DIR "/assets", why, note) || !LoadGame(scene, kSeaIndex)) {
      state.SkipWithError("the first frame cannot be drawn");
      return;
    }
    scene.Step();
    renderer->Render(scene, kWidth, kHeight);
    gl->Finish();
    if (first < 0.0) first = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["first_run_s"] = first;
}

}  // namespace

BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SeaFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_IslandFightFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_SeaFrameSmall)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_IslandFightFrameSmall)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_SeaFrameStretched)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_IslandFightFrameStretched)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
