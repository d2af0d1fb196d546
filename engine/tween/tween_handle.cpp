/*
 * Forwards each call on a handle to the tween it points at, if that tween is still alive. The
 * handle holds only a weak pointer, so it does not keep a tween in existence. Every method goes
 * through Live first, which makes calls on an ended tween do nothing and queries return false or
 * 0.
 */
#include "engine/tween/tween_handle.h"

#include <utility>

namespace hl {

// An expired pointer and a killed tween both come back as null. The second case matters because a
// killed tween can stay in the system's list until the running pass ends.
std::shared_ptr<TweenCore> TweenHandle::Live() const {
  std::shared_ptr<TweenCore> core = core_.lock();
  return core && !core->killed() ? core : nullptr;
}

// Const because the setting lands in the shared core, not in the handle; every copy of the handle
// sees it.
TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (auto core = Live()) core->SetEase(ease);
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  if (auto core = Live()) core->SetDelay(seconds);
  return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
  if (auto core = Live()) core->SetLoops(loops, type);
  return *this;
}

TweenHandle TweenHandle::SetUpdate(bool unscaledTime) const {
  if (auto core = Live()) core->SetUnscaled(unscaledTime);
  return *this;
}

TweenHandle TweenHandle::SetSnapping(bool snapping) const {
  if (auto core = Live()) core->SetSnapping(snapping);
  return *this;
}

TweenHandle TweenHandle::SetAutoKill(bool autoKill) const {
  if (auto core = Live()) core->SetAutoKill(autoKill);
  return *this;
}

TweenHandle TweenHandle::SetTarget(const Object* target) const {
  if (auto core = Live()) core->SetTarget(target);
  return *this;
}

TweenHandle TweenHandle::OnStart(std::function<void()> callback) const {
  if (auto core = Live()) core->SetOnStart(std::move(callback));
  return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const {
  if (auto core = Live()) core->SetOnUpdate(std::move(callback));
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
  if (auto core = Live()) core->SetOnComplete(std::move(callback));
  return *this;
}

void TweenHandle::Kill(bool complete) const {
  if (auto core = Live()) core->Kill(complete);
}

void TweenHandle::Complete() const {
  // The local shared pointer keeps the core alive for the whole call, even if a completion
  // callback makes the system drop the tween.
  if (auto core = Live()) core->Complete();
}

void TweenHandle::Pause() const {
  if (auto core = Live()) core->Pause();
}

void TweenHandle::Play() const {
  if (auto core = Live()) core->Play();
}

void TweenHandle::PlayForward() const {
  if (auto core = Live()) core->PlayForward();
}

void TweenHandle::PlayBackwards() const {
  if (auto core = Live()) core->PlayBackwards();
}

void TweenHandle::Rewind() const {
  if (auto core = Live()) core->Rewind();
}

void TweenHandle::Restart() const {
  if (auto core = Live()) core->Restart();
}

// A tween that completed with auto-kill off is not killed, so it still counts as active.
bool TweenHandle::isActive() const { return Live() != nullptr; }

bool TweenHandle::isPlaying() const {
  auto core = Live();
  return core && core->playing();
}

bool TweenHandle::isComplete() const {
  auto core = Live();
  return core && core->complete();
}

float TweenHandle::elapsed() const {
  auto core = Live();
  // Reads 0 once the tween is killed, not the time at which it ended.
  return core ? static_cast<float>(core->elapsed()) : 0.f;
}

}  // namespace hl
