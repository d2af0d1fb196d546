#include <doctest/doctest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "tests/engine/audio_test_support.h"

using namespace audio_test;

namespace {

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
    if (i % 25 == 0) effect->Play();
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
  const std::vector<Frame> headless = Run();
  REQUIRE(hl::Audio::Open(hl::AudioOutput::OpenAL));
  CHECK(hl::Audio::Backend().name() == "openal");
  const std::vector<Frame> openal = Run();
  CHECK(hl::Audio::Open(hl::AudioOutput::Headless));
  CHECK(hl::Audio::Backend().name() == "headless");
  CHECK(openal == headless);
}
