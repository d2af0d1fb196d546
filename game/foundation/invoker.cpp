#include "game/foundation/invoker.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace game {
namespace {
hl::Handle<Invoker>& Cached() {
  static hl::Handle<Invoker> invoker;
  return invoker;
}
}  // namespace

Invoker* Invoker::Instance() {
  if (Invoker* live = Cached().get()) return live;
  hl::Scene& scene = hl::Scene::Current();
  hl::GameObject* object = scene.CreateGameObject("Invoker");
  scene.DontDestroyOnLoad(object);
  Invoker* invoker = object->AddComponent<Invoker>();
  invoker->_previousRealTime = hl::Time::realtimeSinceStartup();
  Cached() = invoker;
  return invoker;
}

void Invoker::InvokeDelayed(std::function<void()> func, float delaySeconds) {
  // Scheduled on the very first frame, real time has not started yet: the delay is the time.
  const double base = hl::Time::time() == 0.0 ? 0.0 : hl::Time::realtimeSinceStartup();
  Instance()->_added.push_back({std::move(func), base + delaySeconds});
}

void Invoker::Update() {
  const double now = hl::Time::realtimeSinceStartup();
  _realDeltaTime = now - _previousRealTime;
  _previousRealTime = now;
  for (Entry& entry : _added) _waiting.push_back(std::move(entry));
  _added.clear();
  std::vector<Entry> due;
  std::vector<Entry> later;
  // Times are sums of frame steps: allow for the rounding of those sums.
  constexpr double kTolerance = 1e-6;
  for (Entry& entry : _waiting) (now + kTolerance >= entry.time ? due : later).push_back(std::move(entry));
  _waiting = std::move(later);
  for (Entry& entry : due) entry.func();
}

}  // namespace game
