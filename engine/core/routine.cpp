#include "engine/core/routine.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/log/debug.h"

namespace hl {

// No symmetric transfer: the browser build's WebAssembly has no tail calls. The child runs
// to its first wait here; when it ends later, Routine::Resume climbs back to this parent.
bool Routine::ChildAwaiter::await_suspend(CoHandle parent) noexcept {
  child.handle_.resume();
  if (child.handle_.done()) return false;
  child.handle_.promise().parent = parent;
  parent.promise().child = child.handle_;
  return true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

Routine::CoHandle Routine::Leaf() const {
  CoHandle leaf = handle_;
  while (leaf && leaf.promise().child) leaf = leaf.promise().child;
  return leaf;
}

void Routine::Resume(const bool& stop) const {
  CoHandle leaf = Leaf();
  if (!leaf || leaf.done()) return;
  leaf.resume();
  while (!stop) {
    leaf = Leaf();
    if (!leaf.done()) return;
    CoHandle parent = leaf.promise().parent;
    if (!parent) return;
    parent.promise().child = {};
    parent.resume();
  }
}

namespace {
void Suspend(Routine::CoHandle routine, RoutineWait::Kind kind, double until) {
  const Scene& scene = Scene::Current();
  RoutineWait& wait = routine.promise().wait;
  wait.kind = kind;
  wait.until = until;
  wait.frame = scene.frameCount();
  wait.ready = nullptr;
}

// A wait that is not a number would never end; an endless one ends only with its routine.
double WaitLength(float seconds) {
  if (!std::isnan(seconds)) return seconds;
  Debug::LogWarning("A wait of no number of seconds ends on the next frame");
  return 0.0;
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::CoHandle routine) const noexcept {
  Suspend(routine, RoutineWait::Kind::GameTime, Scene::Current().time() + WaitLength(seconds));
}

void WaitForSecondsRealtime::await_suspend(Routine::CoHandle routine) const noexcept {
  Suspend(routine, RoutineWait::Kind::RealTime, Scene::Current().realtimeSinceStartup() + WaitLength(seconds));
}

void NextFrame::await_suspend(Routine::CoHandle routine) const noexcept {
  Suspend(routine, RoutineWait::Kind::NextFrame, 0.0);
}

void WaitUntil::await_suspend(Routine::CoHandle routine) noexcept {
  Suspend(routine, RoutineWait::Kind::Until, 0.0);
  routine.promise().wait.ready = std::move(ready);
}

}  // namespace hl
