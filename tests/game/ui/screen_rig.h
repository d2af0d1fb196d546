/*
 * Builds a playable scene around the interface under test and puts the shared engine settings back
 * afterwards. The constructor prepares files, asset roots, component types and device settings,
 * writes a scene file that joins the hero's island with the caller's JSON, loads it and steps one
 * frame. Tests then advance time with Seconds, send touches through input and listen with Playing.
 * Settings are made before the load so that the scene comes up with them in place.
 */
#pragma once

#include <doctest/doctest.h>

#include <filesystem>
#include <string>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/content/object_path.h"
#include "engine/content/resources.h"
#include "engine/content/scene_file.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_system.h"
#include "game/audio/se_manager.h"
#include "game/characters/player.h"
#include "game/flow/game_manager.h"
#include "tests/engine/audio_test_support.h"
#include "tests/engine/store_temp_dir.h"
#include "tests/game/all_components.h"
#include "tests/game/characters/hero_rig.h"
#include "tests/game/flow/sound_probe.h"
#include "tests/game/foundation/fresh_save.h"
#include "tests/game/scene_lookup.h"

namespace screen_test {

// The hero's small island (as the hero's tests build it) with an interface canvas holding
// `canvasChildren`, over a fresh save, on a phone of that size (640 x 1136 unless told) in the
// given language. The sound effects the screens play are there to be heard.
struct ScreenRig : scene_test::SceneLookup<ScreenRig> {
  explicit ScreenRig(const std::string& canvasChildren, const std::string& extra = "",
                     const std::string& managerFields = "", const char* language = "en", int width = 640,
                     int height = 1136) {
    namespace fs = std::filesystem;
    fs::create_directories(dir.File("Audio/SE"));
    for (const char* name : {"Click", "buble02", "Energy_Get", "SE_unlocking"}) {
      audio_test::WriteFile(dir.File(std::string("Audio/SE/") + name + ".wav"), audio_test::WavOfFrames(30000));
    }
    hl::AudioClips::SetAssetsRoot(dir.File(""));
    hl::UiAtlases::SetAssetsRoot(HL_BINARY_DIR "/assets");
    // Has to be read before the next line replaces the root, or the destructor would have nothing
    // to go back to.
    previousContent_ = hl::Resources::ContentRoot();
    hl::Resources::SetContentRoot(HL_SOURCE_DIR "/content");
    game_test::RegisterAllComponents();
    hl::Device::SetScreenSize(width, height);
    hl::Device::SetLanguage(language);
    game::UserData::SetFocusIslandIndex(0);

    hl::GameObject* audio = scene.CreateGameObject("AudioManager");
    se = audio->AddComponent<game::SEManager>();

    // `canvasChildren` lands inside a JSON array, so it is a comma-separated list of objects
    // without brackets. `extra` holds siblings of the UI object and is joined only when not empty,
    // which avoids a trailing comma.
    std::string objects = R"({"name": "UI", "components": [{"type": "UiCanvas"}], "children": [)" + canvasChildren + "]}";
    if (!extra.empty()) objects += ",\n" + extra;
    const std::string file = dir.File("Screens.json");
    audio_test::WriteText(file, hero_test::HeroRig::SceneText(hero_test::HeroOptions().Extra(objects).Manager(managerFields)));
    REQUIRE(hl::LoadSceneFile(scene, file));
    hero = scene.Find("Hero")->GetComponent<game::Player>();
    manager = scene.Find("GameManager")->GetComponent<game::GameManager>();
    REQUIRE(hero != nullptr);
    REQUIRE(manager != nullptr);
    // Tests start after this first frame, so anything they change in their own setup takes effect
    // from the second frame on.
    scene.Step();
  }
  ~ScreenRig() {
    hl::Device::SetScreenSize(640, 1136);
    hl::Device::ClearLanguageOverride();
    hl::AudioClips::SetAssetsRoot("assets");
    hl::Resources::SetContentRoot(previousContent_);
  }
  ScreenRig(const ScreenRig&) = delete;
  ScreenRig& operator=(const ScreenRig&) = delete;

  // Counts 60 frames to the second and rounds to the nearest frame: 0.4 s gives 24. Without the
  // added half, a product just under a whole number would lose a frame.
  void Seconds(float seconds) { scene.Step(static_cast<int>(seconds * 60.f + 0.5f)); }
  hl::InputSystem& input() { return scene.System<hl::InputSystem>(); }

  // A sound effect of that name is playing.
  bool Playing(const std::string& name) { return sound_probe::SoundingOn(se->gameObject(), name) > 0; }

  std::string previousContent_;
  // Members are destroyed in reverse order: the scene goes first, then the temporary folder, then
  // the save. Keep `scene` below both, so that its objects never outlive the files and save they
  // were built over.
  FreshSave save;
  TempDir dir;
  hl::Scene scene;
  // These point at components inside `scene` and are valid only while those components live.
  game::SEManager* se = nullptr;
  game::Player* hero = nullptr;
  game::GameManager* manager = nullptr;
};

}  // namespace screen_test
