#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "game/audio/bgm_manager.h"
#include "game/audio/se_manager.h"
#include "game/foundation/user_data.h"
#include "tests/engine/audio_test_support.h"
#include "tests/engine/store_temp_dir.h"
#include "tests/game/flow/sound_probe.h"
#include "tests/game/foundation/fresh_save.h"

// Seconds of each test clip; lengths are exact at the clips' 1000 Hz.
constexpr int kSeaFrames = 2000;
constexpr int kIslandFrames = 3000;
constexpr int kGetcashFrames = 300;
constexpr int kClickFrames = 100;
constexpr int kUnlockingFrames = 500;

// One bar of four quarter notes at 120 beats a minute: 2 seconds.
constexpr const char* kStoryScore = "tempo 120\nbeats 4\nvoice lead wave=sine\nlead: c4/4 d e f |\n";

struct AudioSettings {
  bool isMute = false;
  bool isMuteBGM = false;
};

// The audio object as the application root makes it, both managers on one object, over a
// fresh save and a folder of small clips; stepped once, so both managers have started.
struct AudioRig {
  explicit AudioRig(AudioSettings settings = {}) {
    namespace fs = std::filesystem;
    fs::create_directories(dir.File("Audio/BGM"));
    fs::create_directories(dir.File("Audio/SE"));
    audio_test::WriteFile(dir.File("Audio/BGM/BGM_Main_Sea.wav"), audio_test::WavOfFrames(kSeaFrames));
    audio_test::WriteFile(dir.File("Audio/BGM/BGM_Main_Island.wav"), audio_test::WavOfFrames(kIslandFrames));
    audio_test::WriteText(dir.File("Audio/BGM/BGM_Story.score"), kStoryScore);
    audio_test::WriteFile(dir.File("Audio/SE/SE_Getcash.wav"), audio_test::WavOfFrames(kGetcashFrames));
    audio_test::WriteFile(dir.File("Audio/SE/Click.wav"), audio_test::WavOfFrames(kClickFrames));
    audio_test::WriteFile(dir.File("Audio/SE/SE_unlocking.wav"), audio_test::WavOfFrames(kUnlockingFrames));
    hl::AudioClips::SetAssetsRoot(dir.File(""));
    game::UserData::SetIsMute(settings.isMute);
    game::UserData::SetIsMuteBGM(settings.isMuteBGM);
    object = scene.CreateGameObject("AudioManager");
    bgm = object->AddComponent<game::BGMManager>();
    se = object->AddComponent<game::SEManager>();
    scene.Step();
  }
  ~AudioRig() { hl::AudioClips::SetAssetsRoot("assets"); }
  AudioRig(const AudioRig&) = delete;
  AudioRig& operator=(const AudioRig&) = delete;

  std::vector<hl::AudioSource*> Sources() const { return object->GetComponents<hl::AudioSource>(); }
  // The music manager made its one player first.
  hl::AudioSource& Music() const { return *Sources().front(); }
  std::vector<hl::AudioSource*> Effects() const {
    const std::vector<hl::AudioSource*> all = Sources();
    return {all.begin() + 1, all.end()};
  }
  std::string MusicName() const { return Music().clip() ? Music().clip()->name() : ""; }
  // How many effect players are sounding, of that clip or of any.
  int EffectsPlaying(const std::string& name = "") const { return sound_probe::SoundingOn(*object, name, 1); }

  FreshSave save;
  TempDir dir;
  hl::Scene scene;
  hl::GameObject* object = nullptr;
  game::BGMManager* bgm = nullptr;
  game::SEManager* se = nullptr;
};
