/*
 * Checks a particle effect's play state against the scene's frame clock, stepping at 60 frames a
 * second. Effects are started, restarted, frozen, hidden and stopped, and isPlaying, time and
 * lastPlayFrame are read between steps. The last case takes the settings from a scene file and
 * follows them through loading, Instantiate and the JSON dump.
 */
#include <doctest/doctest.h>

#include <nlohmann/json.hpp>

#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/instantiate.h"
#include "engine/content/scene_file.h"
#include "engine/content/state_dump.h"
#include "engine/core/scene.h"
#include "engine/render/particle_system.h"
#include "tests/engine/content_support.h"

using namespace hl;

namespace {

// Leaves the effect stopped: its settings are in place, but a test has to call Play itself.
ParticleSystem* MakeEffect(Scene& scene, float duration, bool loop) {
  auto* effect = scene.CreateGameObject("Effect")->AddComponent<ParticleSystem>();
  effect->SetDuration(duration);
  effect->SetLoop(loop);
  return effect;
}

}  // namespace

TEST_CASE("a played effect stops by itself after its duration unless it loops") {
  for (const bool loop : {false, true}) {
    CAPTURE(loop);
    Scene scene;
    ParticleSystem* effect = MakeEffect(scene, 1.f, loop);
    CHECK_FALSE(effect->isPlaying());
    // One frame passes before Play, so that lastPlayFrame reads 1 and cannot be mistaken for a
    // start value of 0.
    scene.Step();
    effect->Play();
    CHECK(effect->isPlaying());
    CHECK(effect->lastPlayFrame() == 1);
    scene.Step(59);
    CHECK(effect->isPlaying());
    // After 59 frames the clock is just short of the 1 second duration; the tolerance allows for
    // the rounding of summed frame times.
    CHECK(effect->time() == doctest::Approx(59.f / 60.f).epsilon(1e-3));
    // Two more frames make 61/60 of a second, past the end, where only the looping effect goes on.
    scene.Step(2);
    CHECK(effect->isPlaying() == loop);
    effect->Stop();
    CHECK_FALSE(effect->isPlaying());
    CHECK(effect->time() == 0.f);
  }
}

TEST_CASE("playing a running effect starts it over") {
  Scene scene;
  ParticleSystem* effect = MakeEffect(scene, 1.f, false);
  effect->Play();
  scene.Step(45);
  effect->Play();
  CHECK(effect->lastPlayFrame() == 45);
  CHECK(effect->time() == 0.f);
  // 90 frames, or 1.5 seconds, have passed in all, but only 0.75 since the restart, so the 1
  // second effect still runs.
  scene.Step(45);
  CHECK(effect->isPlaying());
}

TEST_CASE("the effect's clock freezes with the time scale") {
  Scene scene;
  ParticleSystem* effect = MakeEffect(scene, 0.5f, false);
  effect->Play();
  scene.SetTimeScale(0.f);
  // 120 frames would outlast the half second four times over; at scale 0 they add nothing. The 31
  // frames afterwards come to about 0.517 seconds and end it.
  scene.Step(120);
  CHECK(effect->isPlaying());
  scene.SetTimeScale(1.f);
  scene.Step(31);
  CHECK_FALSE(effect->isPlaying());
}

TEST_CASE("only an effect on an active object plays; hiding it stops it, showing it plays on awake") {
  Scene scene;
  ParticleSystem* effect = MakeEffect(scene, 2.f, false);
  GameObject& object = effect->gameObject();
  object.SetActive(false);
  effect->Play();
  CHECK_FALSE(effect->isPlaying());
  object.SetActive(true);
  // The Play refused while the object was hidden is not remembered, so showing the object starts
  // nothing.
  CHECK_FALSE(effect->isPlaying());
  effect->Play();
  object.SetActive(false);
  CHECK_FALSE(effect->isPlaying());
  effect->SetPlayOnAwake(true);
  object.SetActive(true);
  CHECK(effect->isPlaying());
}

TEST_CASE("effect settings load, copy and dump with whether it plays; a negative duration reads as none") {
  RegisterEngineComponents(ComponentRegistry::Instance());
  content_test::ScratchContent content;
  const std::string file = content.Write("scenes/Fire.json", R"json({"objects": [
    {"name": "Fire", "components": [{"type": "ParticleSystem", "fields": {
      "duration": 3, "loop": true, "playOnAwake": true, "effect": "fire", "color": [1, 0.5, 0]}}]},
    {"name": "Odd", "components": [{"type": "ParticleSystem", "fields": {"duration": -4}}]},
    {"name": "Lit", "components": [{"type": "ParticleSystem", "fields": {"duration": 2, "isPlaying": true}}]}
  ]})json");
  Scene scene;
  REQUIRE(LoadSceneFile(scene, file));
  ParticleSystem* fire = content_test::ComponentAt<ParticleSystem>(scene, "Fire");
  REQUIRE(fire);
  CHECK(fire->isPlaying());
  CHECK(fire->effect() == "fire");
  CHECK(fire->color() == Color{1.f, 0.5f, 0.f, 1.f});
  const ParticleSystem* copy = Instantiate(&fire->gameObject())->GetComponent<ParticleSystem>();
  REQUIRE(copy);
  CHECK(copy->duration() == 3.f);
  CHECK(copy->loop());
  CHECK(copy->isPlaying());

  // Reads the play state from the object's JSON dump, where the effect is the first component.
  const auto dumpSaysPlaying = [](ParticleSystem* effect) {
    const nlohmann::json dump = nlohmann::json::parse(ObjectStateJson(effect->gameObject()), nullptr, false);
    return dump["components"][0]["fields"]["isPlaying"] == true;
  };
  CHECK(dumpSaysPlaying(fire));
  fire->Stop();
  CHECK_FALSE(dumpSaysPlaying(fire));
  CHECK_FALSE(fire->isPlaying());
  ParticleSystem* lit = content_test::ComponentAt<ParticleSystem>(scene, "Lit");
  REQUIRE(lit);
  // Lit does not set playOnAwake; the stored isPlaying alone sets it going on load.
  CHECK(lit->isPlaying());
  CHECK(dumpSaysPlaying(lit));

  ParticleSystem* odd = content_test::ComponentAt<ParticleSystem>(scene, "Odd");
  REQUIRE(odd);
  CHECK(odd->duration() == 0.f);
  // With a duration of 0 there is nothing to play, so Play leaves the effect stopped.
  odd->Play();
  CHECK_FALSE(odd->isPlaying());
}
