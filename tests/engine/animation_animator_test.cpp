/*
 * Drives an `Animator` on a scene object through its triggers and reads back its state, the time
 * spent in that state and its record of triggers. A trigger's name becomes the state's name, and
 * the record pairs it with the scene's frame count, so the calls to `Step` between triggers decide
 * the expected numbers. The last case takes the same data through a scene file, a copy made by
 * `Instantiate` and a JSON dump.
 */
#include <doctest/doctest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/instantiate.h"
#include "engine/content/scene_file.h"
#include "engine/content/state_dump.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "tests/engine/content_support.h"

using namespace hl;

namespace {

// An empty trigger list leaves the animator open to any name; a filled one limits it to those
// names.
Animator* MakeAnimator(Scene& scene, std::vector<std::string> triggers = {}) {
  GameObject* model = scene.CreateGameObject("Hero");
  auto* animator = model->AddComponent<Animator>();
  animator->SetTriggers(std::move(triggers));
  return animator;
}

}  // namespace

TEST_CASE("a trigger selects its state and is recorded with the frame it was sent in") {
  Scene scene;
  Animator* animator = MakeAnimator(scene);
  CHECK(animator->state() == "idle");
  CHECK(animator->lastTrigger().empty());
  // Three steps put the scene at frame 3 for "run", and two more put it at frame 5 for both
  // "attack" triggers.
  scene.Step(3);
  animator->SetTrigger("run");
  CHECK(animator->IsInState("run"));
  scene.Step(2);
  animator->SetTrigger("attack");
  // Sent again while already in that state: the state stays the same, but the record gains a
  // second entry.
  animator->SetTrigger("attack");
  CHECK(animator->state() == "attack");
  CHECK(animator->lastTrigger() == "attack");
  const std::vector<AnimatorTriggerRecord> expected = {{"run", 3}, {"attack", 5}, {"attack", 5}};
  CHECK(std::vector<AnimatorTriggerRecord>(animator->record().begin(), animator->record().end()) == expected);
  animator->ClearRecord();
  CHECK(animator->record().empty());
  CHECK(animator->state() == "attack");
}

TEST_CASE("a controller that lists its triggers refuses any other name with a log line") {
  Scene scene;
  Animator* animator = MakeAnimator(scene, {"walk", "attack", "idle"});
  animator->SetTrigger("walk");
  LogCapture log;
  // Differs from a listed name by case alone. The refusal must leave both state and record as
  // "walk" set them.
  animator->SetTrigger("Walk");
  CHECK(log.Contains("no trigger \"Walk\""));
  CHECK(log.Contains("Hero"));
  CHECK(animator->state() == "walk");
  CHECK(animator->record().size() == 1);
  CHECK(animator->HasTrigger("idle"));
  CHECK_FALSE(animator->HasTrigger("run"));
}

TEST_CASE("the record keeps the latest triggers only") {
  Scene scene;
  Animator* animator = MakeAnimator(scene);
  // Five more than the record holds, so t0 to t4 drop off the front and t5 becomes the oldest
  // entry.
  const std::size_t sent = Animator::kRecordLength + 5;
  for (std::size_t i = 0; i < sent; ++i) animator->SetTrigger("t" + std::to_string(i));
  REQUIRE(animator->record().size() == Animator::kRecordLength);
  CHECK(animator->record().front().trigger == "t5");
  CHECK(animator->record().back().trigger == "t" + std::to_string(sent - 1));
}

TEST_CASE("the time in a state counts game time from the trigger that entered it") {
  Scene scene;
  // The scene is already 30 frames old when the animator appears, which shows that its time starts
  // at its own creation and not at the scene's.
  scene.Step(30);
  Animator* animator = MakeAnimator(scene);
  CHECK(animator->stateTime() == 0.f);
  scene.Step(10);
  CHECK(animator->stateTime() == doctest::Approx(10.f / 60.f).epsilon(1e-3));
  animator->SetTrigger("fishing_start");
  scene.Step(30);
  CHECK(animator->stateTime() == doctest::Approx(0.5f).epsilon(1e-3));
  // With the time scale at zero, 30 more steps add nothing to the 0.5 seconds already counted.
  scene.SetTimeScale(0.f);
  scene.Step(30);
  CHECK(animator->stateTime() == doctest::Approx(0.5f).epsilon(1e-3));
  scene.SetTimeScale(1.f);
  // Sending the trigger of the current state enters it afresh, so the time goes back to zero.
  animator->SetTrigger("fishing_start");
  CHECK(animator->stateTime() == 0.f);
}

TEST_CASE("an animator's controller, triggers and state load, copy with a skin and show in dumps") {
  RegisterEngineComponents(ComponentRegistry::Instance());
  content_test::ScratchContent content;
  const std::string file = content.Write("scenes/Skin.json", R"json({"objects": [
    {"name": "Skin", "components": [{"type": "Animator", "fields": {
      "controller": "Skeleton", "state": "walk", "triggers": ["walk", "attack", "idle"]}}]}
  ]})json");
  Scene scene;
  REQUIRE(LoadSceneFile(scene, file));
  Animator* animator = content_test::ComponentAt<Animator>(scene, "Skin");
  REQUIRE(animator);
  CHECK(animator->controller() == "Skeleton");
  CHECK(animator->state() == "walk");
  // Moves the state away from the file's "walk" before copying, so the copy can only show "attack"
  // by taking the live state.
  animator->SetTrigger("attack");

  GameObject* copy = Instantiate(&animator->gameObject());
  REQUIRE(copy);
  Animator* copied = copy->GetComponent<Animator>();
  REQUIRE(copied);
  CHECK(copied->controller() == "Skeleton");
  CHECK(copied->triggers() == std::vector<std::string>{"walk", "attack", "idle"});
  CHECK(copied->state() == "attack");
  copied->SetTrigger("idle");
  CHECK(animator->state() == "attack");

  // Parsing with exceptions turned off gives a discarded value on bad text. The dump is taken
  // after the copy went to "idle", so it must show that state.
  const nlohmann::json dump = nlohmann::json::parse(ObjectStateJson(*copy), nullptr, false);
  CHECK(dump["components"][0]["type"] == "Animator");
  CHECK(dump["components"][0]["fields"]["state"] == "idle");
}
