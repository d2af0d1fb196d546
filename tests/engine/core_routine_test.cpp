/*
 * Checks when coroutines owned by a component resume, and what drops them. StartRoutine runs a
 * routine at once up to its first wait, and Step then resumes it when that wait is over. Routines
 * record the frame count or a step number as they go on, so the tests can name the exact frame.
 * The sums rest on a step of 1/60 s: a wait of 0.5 s ends on frame 30.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"

namespace {

using namespace hl;

struct Host : Component {};

// The coroutine keeps a reference to the vector, not a copy, so the vector must live as long as
// the routine can still be resumed.
Routine WaitThenMark(float seconds, std::vector<std::uint64_t>& frames) {
  co_await WaitForSeconds{seconds};
  frames.push_back(Time::frameCount());
}

Routine WaitRealThenMark(float seconds, std::vector<std::uint64_t>& frames) {
  co_await WaitForSecondsRealtime{seconds};
  frames.push_back(Time::frameCount());
}

Routine Inner(std::vector<int>& steps) {
  steps.push_back(2);
  co_await NextFrame{};
  steps.push_back(3);
}

Routine Outer(std::vector<int>& steps) {
  steps.push_back(1);
  // Inner starts right here, without waiting for a frame. When it ends on frame 1, Outer goes on
  // within that same frame, so 3 and 4 come together.
  co_await Inner(steps);
  steps.push_back(4);
  // Even a wait of zero gives up the rest of the frame, so 5 comes one step later.
  co_await WaitForSeconds{0.f};
  steps.push_back(5);
}

Routine DeactivateSelf(GameObject* self, int& after) {
  co_await NextFrame{};
  // This drops the routine but does not cut it short: the code runs on to the next co_await, so
  // the first increment happens and the second does not.
  self->SetActive(false);
  ++after;
  co_await NextFrame{};
  ++after;
}

}  // namespace

TEST_CASE("a wait in game time resumes on the first frame at or past it") {
  struct Case {
    float seconds;
    std::uint64_t frame;
  };
  // One frame is about 0.0167 s, so 0.01 s is over by frame 1, while 0.02 s is not and takes frame
  // 2.
  for (const Case c : {Case{0.f, 1}, Case{0.5f, 30}, Case{1.f, 60}, Case{0.01f, 1}, Case{0.02f, 2}}) {
    Scene scene;
    std::vector<std::uint64_t> frames;
    scene.CreateGameObject()->AddComponent<Host>()->StartRoutine(WaitThenMark(c.seconds, frames));
    scene.Step(90);
    CAPTURE(c.seconds);
    CHECK(frames == std::vector<std::uint64_t>{c.frame});
  }
}

TEST_CASE("a wait is frozen while the time scale is 0 and goes on where it stopped") {
  Scene scene;
  std::vector<std::uint64_t> frames;
  scene.CreateGameObject()->AddComponent<Host>()->StartRoutine(WaitThenMark(1.f, frames));
  scene.Step(30);
  Time::SetTimeScale(0.f);
  scene.Step(600);
  CHECK(frames.empty());
  Time::SetTimeScale(1.f);
  // The wait had 30 of its 60 frames behind it, so 29 more fall one short. The next is frame 30 +
  // 600 + 29 + 1 = 660.
  scene.Step(29);
  CHECK(frames.empty());
  scene.Step();
  CHECK(frames == std::vector<std::uint64_t>{660});
}

TEST_CASE("a routine whose object is deactivated is dropped, also after reactivation") {
  Scene scene;
  std::vector<std::uint64_t> frames;
  GameObject* go = scene.CreateGameObject();
  go->AddComponent<Host>()->StartRoutine(WaitThenMark(0.5f, frames));
  scene.Step(10);
  go->SetActive(false);
  go->SetActive(true);
  scene.Step(60);
  CHECK(frames.empty());
  CHECK(scene.routineCount() == 0);
}

TEST_CASE("StopAllRoutines and destroying the owner drop pending waits") {
  Scene scene;
  std::vector<std::uint64_t> frames;
  Host* a = scene.CreateGameObject()->AddComponent<Host>();
  Host* b = scene.CreateGameObject()->AddComponent<Host>();
  a->StartRoutine(WaitThenMark(0.1f, frames));
  b->StartRoutine(WaitThenMark(0.1f, frames));
  a->StopAllRoutines();
  // The owner goes at the end of frame 1, well before the wait would end on frame 6.
  Destroy(&b->gameObject());
  scene.Step(30);
  CHECK(frames.empty());
}

TEST_CASE("a routine may deactivate its own object; it is not resumed again") {
  Scene scene;
  int after = 0;
  GameObject* go = scene.CreateGameObject();
  go->AddComponent<Host>()->StartRoutine(DeactivateSelf(go, after));
  scene.Step(5);
  CHECK(after == 1);
}

TEST_CASE("awaiting a routine runs it in place") {
  Scene scene;
  std::vector<int> steps;
  scene.CreateGameObject()->AddComponent<Host>()->StartRoutine(Outer(steps));
  CHECK(steps == std::vector<int>{1, 2});
  scene.Step();
  CHECK(steps == std::vector<int>{1, 2, 3, 4});
  scene.Step();
  CHECK(steps == std::vector<int>{1, 2, 3, 4, 5});
  CHECK(scene.routineCount() == 0);
}

TEST_CASE("a real-time wait runs while the game is frozen") {
  Scene scene;
  bool done = false;
  // The flag comes in as a parameter because a lambda's captures live in the lambda object, not in
  // the coroutine's frame.
  auto routine = [](bool& flag) -> Routine {
    co_await WaitForSecondsRealtime{0.5f};
    flag = true;
  };
  scene.CreateGameObject()->AddComponent<Host>()->StartRoutine(routine(done));
  Time::SetTimeScale(0.f);
  scene.Step(29);
  CHECK_FALSE(done);
  scene.Step();
  CHECK(done);
}

TEST_CASE("a time scale that is not a finite number of zero or more is refused with a log line") {
  const float inf = std::numeric_limits<float>::infinity();
  for (const float bad : {std::nanf(""), inf, -inf, -1.f}) {
    CAPTURE(bad);
    Scene scene;
    std::vector<std::uint64_t> frames;
    scene.CreateGameObject()->AddComponent<Host>()->StartRoutine(WaitThenMark(0.25f, frames));
    Time::SetTimeScale(0.5f);
    // Opened after the valid change of scale, so that it counts the refused one alone.
    LogCapture log;
    Time::SetTimeScale(bad);
    CHECK(Time::timeScale() == 0.5f);
    CHECK(log.entries().size() == 1);
    CHECK(log.Contains("time scale"));
    // The scale stays at 0.5, so 60 frames make 0.5 s of game time, and the wait of 0.25 s ends on
    // frame 30.
    scene.Step(60);
    CHECK(Time::time() == doctest::Approx(0.5));
    CHECK(frames == std::vector<std::uint64_t>{30});
  }
}

TEST_CASE("a wait of no number ends on the next frame with a log line; negative ones end there too, endless ones never") {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float seconds;
    bool realTime;
    std::vector<std::uint64_t> frames;
    std::size_t logLines;
  };
  const std::vector<Case> cases{{std::nanf(""), false, {1}, 1}, {std::nanf(""), true, {1}, 1}, {-1.f, false, {1}, 0},
                                {-inf, true, {1}, 0},           {inf, false, {}, 0},            {inf, true, {}, 0}};
  for (const Case& c : cases) {
    CAPTURE(c.seconds);
    CAPTURE(c.realTime);
    Scene scene;
    LogCapture log;
    std::vector<std::uint64_t> frames;
    Host* host = scene.CreateGameObject()->AddComponent<Host>();
    host->StartRoutine(c.realTime ? WaitRealThenMark(c.seconds, frames) : WaitThenMark(c.seconds, frames));
    scene.Step(600);
    CHECK(frames == c.frames);
    CHECK(log.entries().size() == c.logLines);
    // An endless wait still counts as a live routine after 600 frames; only the end of its owner
    // removes it.
    CHECK(scene.routineCount() == (c.frames.empty() ? 1u : 0u));
    Destroy(&host->gameObject());
    scene.Step();
    CHECK(scene.routineCount() == 0);
  }
}
