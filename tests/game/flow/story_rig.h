/*
 * Builds a small scene for story cases: the hero's island with chosen interface objects and live
 * audio managers, without loading the full Game scene. The constructor writes clips and a
 * generated scene file into a temporary folder, sets the process-wide roots, loads the file and
 * takes one step; the members then tap, wait and report what shows and sounds. The destructor puts
 * the language and the audio and content roots back.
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
#include "game/audio/bgm_manager.h"
#include "game/audio/se_manager.h"
#include "game/flow/game_manager.h"
#include "game/foundation/user_data.h"
#include "tests/engine/audio_test_support.h"
#include "tests/engine/store_temp_dir.h"
#include "tests/game/all_components.h"
#include "tests/game/characters/hero_rig.h"
#include "tests/game/flow/sound_probe.h"
#include "tests/game/foundation/fresh_save.h"
#include "tests/game/scene_lookup.h"

namespace story_test {

// The hero's small island with the game's interface canvas holding `canvasChildren` (the
// real story layer, clear effect or coming-soon screen), the music and sound managers with
// every clip the story and the chapter clear play, over a fresh save, on a 640 x 1136 phone
// in the given language.
struct StoryRig : scene_test::SceneLookup<StoryRig> {
  StoryRig(const std::string& canvasChildren, const std::string& managerFields, const char* language,
           int focusIsland = 0) {
    namespace fs = std::filesystem;
    fs::create_directories(dir.File("Audio/BGM"));
    fs::create_directories(dir.File("Audio/SE"));
    for (const char* name : {"BGM_Story", "BGM_0_story_boss_appear", "BGM_Main_Sea", "BGM_Main_Island",
                             "BGM_1_boss_war"}) {
      // A clip that runs out no longer counts as playing, so the tracks are long: 600000 frames
      // against 30000 for the effects.
      audio_test::WriteFile(dir.File(std::string("Audio/BGM/") + name + ".wav"), audio_test::WavOfFrames(600000));
    }
    for (const char* name : {"rclick-13693", "SE_ClearChapter", "SE_Affter_ClearBoss"}) {
      audio_test::WriteFile(dir.File(std::string("Audio/SE/") + name + ".wav"), audio_test::WavOfFrames(30000));
    }
    hl::AudioClips::SetAssetsRoot(dir.File(""));
    hl::UiAtlases::SetAssetsRoot(HL_BINARY_DIR "/assets");
    previousContent_ = hl::Resources::ContentRoot();
    hl::Resources::SetContentRoot(HL_SOURCE_DIR "/content");
    game_test::RegisterAllComponents();
    hl::Device::SetScreenSize(640, 1136);
    hl::Device::SetLanguage(language);
    // The island goes into both the save and the scene text below, so the two agree from the first
    // step.
    game::UserData::SetFocusIslandIndex(focusIsland);

    // Both managers sit on one object, the music one added first: Music reads the object's first
    // player and EffectPlaying starts from the second.
    hl::GameObject* audio = scene.CreateGameObject("AudioManager");
    bgm = audio->AddComponent<game::BGMManager>();
    se = audio->AddComponent<game::SEManager>();

    // canvasChildren is the inside of a JSON array, objects parted by commas and without the
    // brackets: {"name": "A"} becomes "children": [{"name": "A"}].
    const std::string objects = R"({"name": "UI", "components": [{"type": "UiCanvas"}], "children": [)" +
                                canvasChildren + "]}";
    const std::string file = dir.File("Story.json");
    audio_test::WriteText(file, hero_test::HeroRig::SceneText(
                                    hero_test::HeroOptions().Extra(objects).Manager(managerFields).Focus(focusIsland)));
    REQUIRE(hl::LoadSceneFile(scene, file));
    manager = scene.Find("GameManager")->GetComponent<game::GameManager>();
    REQUIRE(manager != nullptr);
    scene.Step();
  }
  ~StoryRig() {
    hl::Device::ClearLanguageOverride();
    hl::AudioClips::SetAssetsRoot("assets");
    hl::Resources::SetContentRoot(previousContent_);
  }
  StoryRig(const StoryRig&) = delete;
  StoryRig& operator=(const StoryRig&) = delete;

  // Whether the interface shows the element now.
  bool OnScreen(const std::string& path) {
    // Refreshed first so that the answer covers changes made since the last step.
    hl::UiSystem::Of(scene).Refresh();
    return hl::UiSystem::ScreenRectOf(At(path)).has_value();
  }
  void TapAt(hl::Vec2 at) { ui_tap::TapAt(scene, at); }

  void Seconds(float seconds) { scene.Step(static_cast<int>(seconds * 60.f + 0.5f)); }
  hl::InputSystem& input() { return scene.System<hl::InputSystem>(); }

  std::string Music() const { return sound_probe::MusicOn(bgm->gameObject()); }
  // Index 1 passes over the music player, so a track of the same name does not count as an effect.
  bool EffectPlaying(const std::string& name) const { return sound_probe::SoundingOn(bgm->gameObject(), name, 1) > 0; }

  std::string previousContent_;
  FreshSave save;
  // Declared before scene so that it is destroyed after it, and the scene never outlives the
  // folder its clips came from.
  TempDir dir;
  hl::Scene scene;
  game::BGMManager* bgm = nullptr;
  game::SEManager* se = nullptr;
  game::GameManager* manager = nullptr;
};

}  // namespace story_test
