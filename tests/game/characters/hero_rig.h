#pragma once

#include <doctest/doctest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/content/resources.h"
#include "engine/content/scene_file.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "game/audio/bgm_manager.h"
#include "game/audio/se_manager.h"
#include "game/characters/player.h"
#include "game/flow/game_manager.h"
#include "game/foundation/user_data.h"
#include "tests/engine/audio_test_support.h"
#include "tests/engine/store_temp_dir.h"
#include "tests/game/all_components.h"
#include "tests/game/flow/sound_probe.h"
#include "tests/game/foundation/fresh_save.h"

namespace hero_test {

// What a test changes of the rig, set in a chain: HeroOptions().Extra(...).Focus(999).
struct HeroOptions {
  // Further scene objects (JSON, comma-separated) at the top level.
  std::string extra;
  // The game manager's scene values besides its camera (JSON members, comma-separated).
  std::string managerFields;
  // The saved island index the game manager starts with.
  int focusIsland = 0;
  // Whether the rig steps one frame, so that everything has started.
  bool started = true;

  // Replaces what was set before instead of adding to it, so several objects must be joined into
  // one string first. Returning the object itself allows chaining on a temporary, which lives
  // until the rig's constructor has read it.
  HeroOptions& Extra(std::string objects) {
    extra = std::move(objects);
    return *this;
  }
  HeroOptions& Manager(std::string fields) {
    managerFields = std::move(fields);
    return *this;
  }
  HeroOptions& Focus(int island) {
    focusIsland = island;
    return *this;
  }
  // For tests that must change the save or a component before anything starts; they take the first
  // step themselves.
  HeroOptions& Unstarted() {
    started = false;
    return *this;
  }
};

// A small island, 20 by 20 around the origin, with the hero standing in its middle, a fixed
// camera looking down on it from the south, the game manager, the audio managers and a bag
// screen that stays shut, over a fresh save.
struct HeroRig {
  // Half the 20-unit side of the Island collider in SceneText; change the two together.
  static constexpr float kIslandHalf = 10.f;

  explicit HeroRig(const HeroOptions& options = HeroOptions()) {
    namespace fs = std::filesystem;
    fs::create_directories(dir.File("Audio/BGM"));
    fs::create_directories(dir.File("Audio/SE"));
    for (const char* name : {"BGM_Main_Sea", "BGM_Main_Island", "BGM_1_boss_war"}) {
      audio_test::WriteFile(dir.File(std::string("Audio/BGM/") + name + ".wav"), audio_test::WavOfFrames(60000));
    }
    for (const char* name : {"SE_Add_Friend", "SE_Affter_ClearBoss", "SE_GameOver", "Energy_Get", "SE_Attack",
                             "SE_Fishing_3", "SE_Foot_Farm_R"}) {
      audio_test::WriteFile(dir.File(std::string("Audio/SE/") + name + ".wav"), audio_test::WavOfFrames(500));
    }
    hl::AudioClips::SetAssetsRoot(dir.File(""));
    previousContent_ = hl::Resources::ContentRoot();
    hl::Resources::SetContentRoot(HL_SOURCE_DIR "/content");
    game_test::RegisterAllComponents();
    hl::Device::SetScreenSize(640, 1136);
    game::UserData::SetFocusIslandIndex(options.focusIsland);

    hl::GameObject* audio = scene.CreateGameObject("AudioManager");
    bgm = audio->AddComponent<game::BGMManager>();
    se = audio->AddComponent<game::SEManager>();

    const std::string file = dir.File("Island.json");
    audio_test::WriteText(file, SceneText(options));
    REQUIRE(hl::LoadSceneFile(scene, file));
    hero = scene.Find("Hero")->GetComponent<game::Player>();
    manager = scene.Find("GameManager")->GetComponent<game::GameManager>();
    REQUIRE(hero != nullptr);
    REQUIRE(manager != nullptr);
    if (options.started) scene.Step();
  }
  ~HeroRig() {
    hl::AudioClips::SetAssetsRoot("assets");
    hl::Resources::SetContentRoot(previousContent_);
  }
  HeroRig(const HeroRig&) = delete;
  HeroRig& operator=(const HeroRig&) = delete;

  // Optional parts bring their own leading comma, so empty options still give valid JSON. The
  // ground's top lies at -0.5 + 0.5 = 0, and the island's trigger reaches just above it, to -0.55
  // + 0.6 = 0.05. The ground runs far beyond the island, so the shore is marked by the trigger and
  // not by a drop.
  static std::string SceneText(const HeroOptions& options) {
    const std::string managerFields = options.managerFields.empty() ? "" : ", " + options.managerFields;
    return R"({"objects": [
  {"name": "GameManager", "components": [{"type": "GameManager", "fields": {"mainCamera": "Camera")" +
           managerFields + R"(}}]},
  {"name": "Ground", "tag": "Ground", "components": [
    {"type": "BoxCollider", "fields": {"center": [0, -0.5, 0], "size": [200, 1, 200]}}]},
  {"name": "Island", "tag": "Island", "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, -0.55, 0], "size": [20, 1.2, 20]}}]},
  {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 14, -11.7], "rotation": [50, 0, 0]},
   "components": [{"type": "Camera", "fields": {"fieldOfView": 63}}]},
  {"name": "Hero", "tag": "Player", "components": [
    {"type": "CharacterController", "fields": {"center": [0, 1.05, 0], "radius": 0.4, "height": 2}},
    {"type": "Player", "fields": {"characterController": "Hero", "myCamera": "Camera", "animator": "Hero/Model",
      "fillSprite": "Hero/HPBar", "healingEffect": "Hero/HealingEffect", "fishingModel": "Hero/Model/Rod",
      "leftPoint": "Hero/Model/Left", "rightPoint": "Hero/Model/Right", "bagManager": "Bag"}}],
   "children": [
    {"name": "Model", "components": [{"type": "Animator"}], "children": [
      {"name": "Left", "transform": {"position": [-1.5, 0, -1]}, "components": [{"type": "LeftPoint"}]},
      {"name": "Right", "transform": {"position": [1.5, 0, -1]}, "components": [{"type": "RightPoint"}]},
      {"name": "Rod", "active": true}]},
    {"name": "HPBar", "transform": {"position": [0, 2.9, 0]}, "components": [
      {"type": "SpriteRenderer", "fields": {"floatNames": ["_Cutoff"], "floatValues": [1]}}]},
    {"name": "HealingEffect", "components": [{"type": "ParticleSystem"}]}]},
  {"name": "Bag", "active": false})" +
           (options.extra.empty() ? std::string() : ",\n" + options.extra) + "]}";
  }

  // Frames at the game's 60 per second.
  void Seconds(float seconds) { scene.Step(static_cast<int>(seconds * 60.f + 0.5f)); }
  hl::InputSystem& input() { return scene.System<hl::InputSystem>(); }

  // The pixel under which the camera sees a ground point.
  hl::Vec2 PixelOf(hl::Vec3 ground) const {
    // The depth in the third component is dropped, since touch input needs only the pixel.
    const hl::Vec3 screen = scene.Find("Camera")->GetComponent<hl::Camera>()->WorldToScreenPoint(ground);
    return {screen.x, screen.y};
  }
  // Puts the finger down over one ground point and drags it to another, one frame each, and
  // keeps it there.
  void Drag(hl::Vec3 from, hl::Vec3 to) {
    // Both pixels are worked out before the first step, so the drag follows the view as it was at
    // the call.
    const hl::Vec2 a = PixelOf(from);
    const hl::Vec2 b = PixelOf(to);
    input().PointerDown(a.x, a.y);
    scene.Step();
    input().PointerMove(b.x, b.y);
    scene.Step();
  }
  void Lift() {
    // Releasing at the last known position keeps the lift from adding a movement of its own.
    const hl::Vec2 at = input().position();
    input().PointerUp(at.x, at.y);
    scene.Step();
  }

  hl::Vec3 HeroAt() const { return hero->transform().position(); }
  std::string Music() const { return sound_probe::MusicOn(bgm->gameObject()); }
  bool EffectPlaying(const std::string& name) const { return sound_probe::SoundingOn(bgm->gameObject(), name, 1) > 0; }

  // The scene is declared after the save and the folder and so is destroyed before them; its
  // objects never outlive the files and settings they were built on.
  std::string previousContent_;
  FreshSave save;
  TempDir dir;
  hl::Scene scene;
  game::BGMManager* bgm = nullptr;
  game::SEManager* se = nullptr;
  game::Player* hero = nullptr;
  game::GameManager* manager = nullptr;
};

}  // namespace hero_test
