/*
 * Checks that audio sources report the same play state with a real OpenAL output as with none, and
 * that suspending the output silences voices without changing that state. The output and the
 * suspended flag belong to `hl::Audio` and outlast a scene, so each case puts them back before it
 * ends. `SoundingVoices` shows what the device is doing, while `isPlaying` shows what the game
 * sees.
 */
#include <doctest/doctest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/scene.h"
#include "tests/engine/audio_test_support.h"

using namespace audio_test;

namespace {

// The defaulted comparison is exact, floats included, so both runs must give the very same times
// in every frame.
struct Frame {
  bool effectPlaying;
  float effectTime;
  bool musicPlaying;
  float musicTime;
  friend bool operator==(const Frame&, const Frame&) = default;
};

// The same little scene of a looping track and short effects, frame by frame.
std::vector<Frame> Run() {
  hl::Scene scene;
  hl::GameObject* object = scene.CreateGameObject("audio");
  object->AddComponent<hl::AudioListener>();
  auto* music = object->AddComponent<hl::AudioSource>();
  auto* effect = object->AddComponent<hl::AudioSource>();
  music->SetClip(Clip("music", 0.5));
  music->SetLoop(true);
  music->SetVolume(0.5f);
  effect->SetClip(Clip("effect", 0.3));
  music->Play();
  std::vector<Frame> frames;
  for (int i = 0; i < 90; ++i) {
    // Starts the effect at frames 0, 25, 50 and 75.
    if (i % 25 == 0) effect->Play();
    // The music is paused for frames 40 to 49, so the comparison covers a held playback time as
    // well as a moving one.
    if (i == 40) music->Pause();
    if (i == 50) music->UnPause();
    if (i == 60) effect->SetPitch(2.f);
    scene.Step();
    frames.push_back({effect->isPlaying(), effect->time(), music->isPlaying(), music->time()});
  }
  return frames;
}

}  // namespace

TEST_CASE("play state reads the same whether sound goes to OpenAL or nowhere") {
  // A silent device driver, so the test needs no sound card.
  setenv("ALSOFT_DRIVERS", "null", 1);
  // Taken before the device is opened, as the reference for the second run.
  const std::vector<Frame> headless = Run();
  REQUIRE(hl::Audio::Open(hl::AudioOutput::OpenAL));
  CHECK(hl::Audio::Backend().name() == "openal");
  const std::vector<Frame> openal = Run();
  // Puts the headless output back so that later tests do not play through the device.
  CHECK(hl::Audio::Open(hl::AudioOutput::Headless));
  CHECK(hl::Audio::Backend().name() == "headless");
  CHECK(openal == headless);
}

TEST_CASE("a suspended output holds every voice, and lets each go on where it was when it comes back") {
  // Must come before the device is opened, because OpenAL Soft picks its driver when it starts up.
  setenv("ALSOFT_DRIVERS", "null", 1);
  std::unique_ptr<hl::OpenAlBackend> device = hl::OpenAlBackend::Open();
  REQUIRE(device);
  // Ownership moves to `hl::Audio` on the next line, so this plain pointer is kept for counting
  // voices. It is good only until the backend is replaced at the end.
  hl::OpenAlBackend* output = device.get();
  hl::Audio::UseBackend(std::move(device));

  hl::Scene scene;
  hl::GameObject* object = scene.CreateGameObject("audio");
  object->AddComponent<hl::AudioListener>();
  auto* music = object->AddComponent<hl::AudioSource>();
  auto* effect = object->AddComponent<hl::AudioSource>();
  music->SetClip(Clip("music", 2.0));
  music->SetLoop(true);
  effect->SetClip(Clip("effect", 1.0));
  music->Play();
  scene.Step(3);
  CHECK(output->SoundingVoices() == 1);

  hl::Audio::Suspend(true);
  CHECK(hl::Audio::suspended());
  CHECK(output->SoundingVoices() == 0);
  // A sound asked for while away waits too, and the music's play state is untouched.
  effect->Play();
  scene.Step();
  CHECK(output->SoundingVoices() == 0);
  CHECK(music->isPlaying());
  CHECK(effect->isPlaying());

  hl::Audio::Suspend(false);
  CHECK_FALSE(hl::Audio::suspended());
  // The resumed music and the effect that was asked for during the suspension make two, with no
  // scene step needed in between.
  CHECK(output->SoundingVoices() == 2);
  music->Stop();
  scene.Step();
  CHECK(output->SoundingVoices() == 1);
  hl::Audio::UseBackend(nullptr);
}

TEST_CASE("an output opened while the game is away starts suspended") {
  setenv("ALSOFT_DRIVERS", "null", 1);
  // Suspends before any device exists, so the flag has to be remembered and applied to the backend
  // installed afterwards.
  hl::Audio::Suspend(true);
  std::unique_ptr<hl::OpenAlBackend> device = hl::OpenAlBackend::Open();
  REQUIRE(device);
  hl::OpenAlBackend* output = device.get();
  hl::Audio::UseBackend(std::move(device));
  hl::Scene scene;
  hl::GameObject* object = scene.CreateGameObject("audio");
  object->AddComponent<hl::AudioListener>();
  auto* music = object->AddComponent<hl::AudioSource>();
  music->SetClip(Clip("music", 2.0));
  music->Play();
  scene.Step();
  CHECK(output->SoundingVoices() == 0);
  // Lets the waiting music sound, and also clears the shared flag for whatever runs next.
  hl::Audio::Suspend(false);
  CHECK(output->SoundingVoices() == 1);
  hl::Audio::UseBackend(nullptr);
}
