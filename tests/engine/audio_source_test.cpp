/*
 * Checks how an AudioSource's play head moves as the scene steps, and what the audio backend is
 * told about it. The earlier cases read only the source's own state. The last four install a
 * Recording before they make the scene, so that the backend calls land in a log the test can read.
 * NewSource makes the source under test, and FramesPlaying steps the scene until that source falls
 * silent. The expected counts and times rest on one step being 1/60 of a second.
 */
#include <doctest/doctest.h>

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "tests/engine/audio_test_support.h"

using namespace audio_test;
using hl::AudioSource;
using hl::Scene;

namespace {

// The object is always called "speaker", a name the warning text in the disabled-source case
// depends on. The pointer stays owned by the scene's object, so it must not be used after the
// scene or the object is gone.
AudioSource* NewSource(Scene& scene, double seconds, bool loop = false) {
  AudioSource* source = scene.CreateGameObject("speaker")->AddComponent<AudioSource>();
  source->SetClip(Clip("tone", seconds));
  source->SetLoop(loop);
  return source;
}

// Frames a source sounds for, counting the frame it started in.
int FramesPlaying(Scene& scene, AudioSource& source, int limit = 1000) {
  int frames = 0;
  // The limit keeps a source that never ends, such as a looping one, from hanging the test; the
  // result is then the limit itself. A source that is already silent gives 0.
  while (source.isPlaying() && frames < limit) {
    scene.Step();
    ++frames;
  }
  return frames;
}

}  // namespace

TEST_CASE("a clip plays for its length, scaled by the pitch, then stops at the start") {
  struct Case {
    double seconds;
    float pitch;
    int frames;
  };
  // 0.3 s is 18 steps of 1/60 s; pitch 2 uses the clip up twice as fast (9) and pitch 0.5 half as
  // fast (36). A clip shorter than a step, even an empty one, still counts one frame, because it
  // only ends inside a step.
  for (const Case& c : {Case{0.3, 1.f, 18}, Case{1.0, 1.f, 60}, Case{0.3, 2.f, 9}, Case{0.3, 0.5f, 36},
                        Case{0.01, 1.f, 1}, Case{0.0, 1.f, 1}}) {
    CAPTURE(c.seconds);
    CAPTURE(c.pitch);
    Scene scene;
    AudioSource* source = NewSource(scene, c.seconds);
    source->SetPitch(c.pitch);
    source->Play();
    CHECK(source->isPlaying());
    CHECK(FramesPlaying(scene, *source) == c.frames);
    CHECK(source->time() == 0.f);
  }
}

TEST_CASE("the play head moves in unscaled time, so sound goes on while the game is frozen") {
  Scene scene;
  scene.SetTimeScale(0.f);
  AudioSource* source = NewSource(scene, 0.5);
  source->Play();
  // 15 steps are 0.25 s, half of the clip, so 15 more frames must be left although the time scale
  // is 0.
  scene.Step(15);
  CHECK(source->isPlaying());
  CHECK(source->time() == doctest::Approx(0.25));
  CHECK(FramesPlaying(scene, *source) == 15);
}

TEST_CASE("a looping clip plays on and wraps its play head") {
  Scene scene;
  AudioSource* source = NewSource(scene, 0.5, true);
  source->Play();
  scene.Step(40);
  CHECK(source->isPlaying());
  // 40 steps are about 0.667 s, so the head has wrapped once and stands near 0.167.
  CHECK(source->time() == doctest::Approx(40.0 / 60.0 - 0.5));
  // Now 60 steps have run, exactly two clip lengths. Rounding must not leave the head just short
  // of 0.5, which the check near 0 would reject.
  scene.Step(20);
  CHECK(source->isPlaying());
  CHECK(source->time() == doctest::Approx(0.0).epsilon(1e-6));
}

TEST_CASE("pause holds the play head, unpause goes on, stop rewinds") {
  Scene scene;
  AudioSource* source = NewSource(scene, 1.0);
  source->Play();
  scene.Step(30);
  source->Pause();
  CHECK_FALSE(source->isPlaying());
  // 100 steps are longer than the whole clip, so a head that crept on during the pause could not
  // still read 0.5.
  scene.Step(100);
  CHECK(source->time() == doctest::Approx(0.5));
  source->UnPause();
  CHECK(source->isPlaying());
  CHECK(FramesPlaying(scene, *source) == 30);

  source->Play();
  scene.Step(10);
  source->Stop();
  CHECK_FALSE(source->isPlaying());
  CHECK(source->time() == 0.f);
  // UnPause resumes only a paused source; after Stop it must not start the sound again.
  source->UnPause();
  CHECK_FALSE(source->isPlaying());
}

TEST_CASE("play again starts over from the beginning") {
  Scene scene;
  AudioSource* source = NewSource(scene, 0.5);
  source->Play();
  scene.Step(20);
  // 20 of the 30 frames are used up here, so a Play that merely went on would leave 10 instead of
  // 30.
  source->Play();
  CHECK(source->time() == 0.f);
  CHECK(FramesPlaying(scene, *source) == 30);
}

TEST_CASE("a new clip stops the one that was playing") {
  Scene scene;
  AudioSource* source = NewSource(scene, 1.0);
  source->Play();
  scene.Step(5);
  source->SetClip(Clip("other", 1.0));
  CHECK_FALSE(source->isPlaying());
  CHECK(source->time() == 0.f);
  CHECK(source->clip()->name() == "other");
}

TEST_CASE("without a clip play does nothing; a disabled source warns and stays silent") {
  Scene scene;
  AudioSource* empty = scene.CreateGameObject("empty")->AddComponent<AudioSource>();
  empty->Play();
  CHECK_FALSE(empty->isPlaying());

  // The capture starts after the source without a clip was played, so the count below concerns
  // only the disabled one.
  hl::LogCapture log;
  AudioSource* source = NewSource(scene, 1.0);
  source->SetEnabled(false);
  source->Play();
  CHECK_FALSE(source->isPlaying());
  CHECK(log.Count(hl::LogLevel::Warning, "Can not play a disabled audio source on speaker") == 1);
}

TEST_CASE("deactivating the object stops its sound") {
  Scene scene;
  // The clip loops, so silence can only come from the deactivation and not from reaching the end.
  // Activating the object again does not resume the sound.
  AudioSource* source = NewSource(scene, 1.0, true);
  source->Play();
  scene.Step(3);
  source->gameObject().SetActive(false);
  CHECK_FALSE(source->isPlaying());
  source->gameObject().SetActive(true);
  scene.Step(3);
  CHECK_FALSE(source->isPlaying());
}

TEST_CASE("volume and pitch stay in their ranges") {
  Scene scene;
  AudioSource* source = NewSource(scene, 1.0);
  struct Case {
    float set, volume, pitch;
  };
  // One number is set as both volume and pitch to show their different ranges: volume is held to 0
  // to 1 and pitch to 0 to 3, so 9 gives 1 and 3.
  for (const Case& c : {Case{-1.f, 0.f, 0.f}, Case{0.4f, 0.4f, 0.4f}, Case{2.f, 1.f, 2.f}, Case{9.f, 1.f, 3.f}}) {
    CAPTURE(c.set);
    source->SetVolume(c.set);
    source->SetPitch(c.set);
    CHECK(source->volume() == c.volume);
    CHECK(source->pitch() == c.pitch);
  }
}

TEST_CASE("the backend hears each sounding source every frame until it ends, then lets its voice go") {
  // Declared before the scene so that it is destroyed after it: the recording backend is still
  // installed when the scene goes.
  Recording recording;
  Scene scene;
  AudioSource* source = NewSource(scene, 0.05);
  source->SetVolume(0.5f);
  source->Play();
  scene.Step();
  REQUIRE(recording.log->applied.size() == 1);
  // The key is copied because later steps append to the vector and may move its elements. The
  // reference below is for that reason read only before the next step.
  const hl::VoiceKey voice = recording.log->applied[0].first;
  const hl::VoiceState& first = recording.log->applied[0].second;
  CHECK(first.clip == source->clip());
  CHECK(first.volume == 0.5f);
  CHECK_FALSE(first.paused);
  // The state is sent after the head has moved, so the first one already shows one frame and not
  // 0.
  CHECK(first.time == doctest::Approx(1.0 / 60.0));
  scene.Step(5);
  // 0.05 s is three frames. The first two are applied, and the third reaches the end, so the voice
  // is released in place of another apply.
  CHECK(recording.log->applied.size() == 2);
  CHECK(recording.log->released == std::vector<hl::VoiceKey>{voice});
}

TEST_CASE("a restart is told to the backend by a new play serial; a pause by the paused flag") {
  Recording recording;
  Scene scene;
  AudioSource* source = NewSource(scene, 1.0);
  source->Play();
  scene.Step();
  source->Play();
  scene.Step();
  source->Pause();
  scene.Step();
  const auto& applied = recording.log->applied;
  REQUIRE(applied.size() == 3);
  CHECK(applied[1].second.playSerial != applied[0].second.playSerial);
  // A pause keeps the serial, which lets a backend tell it from a restart, and a paused source
  // also keeps its voice.
  CHECK(applied[2].second.playSerial == applied[1].second.playSerial);
  CHECK(applied[2].second.paused);
  CHECK(recording.log->released.empty());
}

TEST_CASE("a destroyed source, or the whole scene going, releases its voice") {
  Recording recording;
  {
    // The inner block ends the scene while the recording is still there to log the release of the
    // source that was kept.
    Scene scene;
    AudioSource* destroyed = NewSource(scene, 1.0);
    AudioSource* kept = NewSource(scene, 1.0);
    destroyed->Play();
    kept->Play();
    scene.Step();
    const hl::VoiceKey first = recording.log->applied[0].first;
    hl::Destroy(&destroyed->gameObject());
    scene.Step(2);
    CHECK(recording.log->released == std::vector<hl::VoiceKey>{first});
  }
  CHECK(recording.log->released.size() == 2);
}

TEST_CASE("sound is heard only while a listener is active") {
  Recording recording;
  Scene scene;
  NewSource(scene, 1.0, true)->Play();
  scene.Step();
  hl::GameObject* ears = scene.CreateGameObject("ears");
  ears->AddComponent<hl::AudioListener>();
  scene.Step();
  ears->SetActive(false);
  scene.Step();
  CHECK(recording.log->listener == std::vector<bool>{false, true, false});
}
