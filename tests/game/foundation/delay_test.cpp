/*
 * Compares two ways of running a function later. A delay is a routine owned by a component: it
 * follows scaled time and ends when its object is deactivated. An invoker entry belongs to no
 * object and counts real time, so it also runs while the game is frozen. Steps are frames of 1/60
 * s, which turns each wait into an exact frame count.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/foundation/delay_extension.h"
#include "game/foundation/invoker.h"

namespace {
using namespace hl;
using game::DelayExtension;
// Adds nothing to Component; it only gives the routines an owner.
struct Host : Component {};
}  // namespace

TEST_CASE("DelayMethod passes its captured arguments after the wait") {
  Scene scene;
  Host* host = scene.CreateGameObject()->AddComponent<Host>();
  std::string seen;
  host->StartRoutine(DelayExtension::DelayMethod(
      *host, 0.5f, [&](std::string name, float pitch, float volume) { seen = name + std::to_string(pitch + volume); },
      std::string("SE_Getcash"), 1.f, 1.f));
  // Half a second is 30 frames, so nothing may happen after 29.
  scene.Step(29);
  CHECK(seen.empty());
  scene.Step();
  CHECK(seen == "SE_Getcash" + std::to_string(2.f));
}

TEST_CASE("a delay started before a window freezes time fires after it closes, for the rest of its wait") {
  Scene scene;
  Host* host = scene.CreateGameObject()->AddComponent<Host>();
  std::uint64_t firedAt = 0;
  host->StartRoutine(DelayExtension::DelayMethod(*host, 1.f, [&] { firedAt = Time::frameCount(); }));
  scene.Step(20);
  Time::SetTimeScale(0.f);  // the bag opens
  scene.Step(300);
  CHECK(firedAt == 0);
  Time::SetTimeScale(1.f);  // and closes
  scene.Step(40);
  // 20 frames before the freeze, 300 frozen ones that do not count, then the remaining 40 of the
  // 60.
  CHECK(firedAt == 360);
}

TEST_CASE("a delay whose object is deactivated never runs, also not after reactivation") {
  Scene scene;
  GameObject* object = scene.CreateGameObject();
  Host* host = object->AddComponent<Host>();
  bool fired = false;
  host->StartRoutine(DelayExtension::DelayMethod(*host, 0.2f, [&] { fired = true; }));
  // Stops 5 frames into a wait of 12, so the 60 frames after reactivation would easily show a
  // delay that had survived.
  scene.Step(5);
  object->SetActive(false);
  scene.Step(5);
  object->SetActive(true);
  scene.Step(60);
  CHECK_FALSE(fired);
}

TEST_CASE("invoker entries run in real time, in scheduling order, also while time is frozen") {
  Scene scene;
  std::vector<int> order;
  scene.Step();
  Time::SetTimeScale(0.f);
  game::Invoker::InvokeDelayed([&] { order.push_back(1); }, 0.5f);
  game::Invoker::InvokeDelayed([&] { order.push_back(2); }, 0.5f);
  game::Invoker::InvokeDelayed([&] { order.push_back(3); }, 0.25f);
  scene.Step(15);
  // 15 frames are 0.25 s, so the entry scheduled last runs first; the two equal waits then keep
  // their scheduling order.
  CHECK(order == std::vector<int>{3});
  scene.Step(15);
  CHECK(order == std::vector<int>{3, 1, 2});
  CHECK(game::Invoker::Instance()->RealDeltaTime() == doctest::Approx(1.0 / 60));
}

TEST_CASE("an invoker entry scheduled before the first frame counts from zero") {
  Scene scene;
  bool fired = false;
  game::Invoker::InvokeDelayed([&] { fired = true; }, 0.1f);
  // 0.1 s is 6 frames: five are too few and the sixth fires.
  scene.Step(5);
  CHECK_FALSE(fired);
  scene.Step();
  CHECK(fired);
}
