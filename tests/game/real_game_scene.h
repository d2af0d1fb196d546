#pragma once

// The real "Game" scene as the application opens it, shared by the tests that play in it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/audio/audio_clips.h"
#include "engine/content/object_path.h"
#include "engine/content/resources.h"
#include "engine/content/scene_file.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/log/debug.h"
#include "engine/ui/ui_atlas.h"
#include "game/flow/application_start.h"
#include "game/flow/game_manager.h"
#include "tests/engine/store_temp_dir.h"
#include "tests/game/all_components.h"
#include "tests/game/foundation/fresh_save.h"

namespace game_test {

// How a test opens the scene, said as GameSceneSetup().Progress(...).CaptureLog().
struct GameSceneSetup {
  // Runs over the fresh save before the start-up: the progress the scene opens on.
  GameSceneSetup& Progress(std::function<void()> set) {
    progress = std::move(set);
    return *this;
  }
  // The assets folder the clips come from; an empty folder (silence) when not given.
  GameSceneSetup& Clips(std::string folder) {
    clips = std::move(folder);
    return *this;
  }
  // The system language, when the test reads texts.
  GameSceneSetup& Language(const char* code) {
    language = code;
    return *this;
  }
  // Hear the log from the start: for a test that reads it, or that expects error lines.
  GameSceneSetup& CaptureLog() {
    captureLog = true;
    return *this;
  }

  std::function<void()> progress;
  std::string clips;
  const char* language = nullptr;
  bool captureLog = false;
};

// Content from the source tree, the build's interface assets, a 640x1136 screen, the
// application started and the scene loaded, not yet stepped.
struct RealGameScene {
  explicit RealGameScene(const GameSceneSetup& setup) {
    if (setup.captureLog) log.emplace();
    previousContent = hl::Resources::ContentRoot();
    hl::Resources::SetContentRoot(HL_SOURCE_DIR "/content");
    hl::AudioClips::SetAssetsRoot(setup.clips.empty() ? silence.File("") : setup.clips);
    // The build's atlases and glyphs: the screens show what a player sees.
    hl::UiAtlases::SetAssetsRoot(HL_BINARY_DIR "/assets");
    RegisterAllComponents();
    hl::Device::SetScreenSize(640, 1136);
    if (setup.language) hl::Device::SetLanguage(setup.language);
    if (setup.progress) setup.progress();
    game::StartApplication();
    REQUIRE(hl::LoadSceneFile(scene, HL_SOURCE_DIR "/content/scenes/Game.json"));
  }
  ~RealGameScene() {
    hl::Device::ClearLanguageOverride();
    hl::Resources::SetContentRoot(previousContent);
    hl::AudioClips::SetAssetsRoot("assets");
  }
  RealGameScene(const RealGameScene&) = delete;
  RealGameScene& operator=(const RealGameScene&) = delete;

  hl::GameObject* ObjectAt(std::string_view path) const { return hl::FindObjectByPath(scene, path); }
  game::GameManager& manager() const { return *scene.FindObjectOfType<game::GameManager>(); }
  // Steps until the loading cover or a story lets go of the world, a minute at most.
  bool StepUntilPlaying() {
    for (int frame = 0; frame < 60 * 60 && manager().IsShowStory; ++frame) scene.Step();
    return !manager().IsShowStory;
  }
  void Seconds(float seconds) { scene.Step(static_cast<int>(seconds * 60.f + 0.5f)); }

  std::optional<hl::LogCapture> log;
  std::string previousContent;
  FreshSave save;
  TempDir silence;
  hl::Scene scene;
};

}  // namespace game_test
