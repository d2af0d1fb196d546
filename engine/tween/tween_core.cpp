/*
 * Turns frame time into eased progress for a concrete tween. Advance spends the delay, has Start
 * capture the start values, then moves position_, the seconds played over all loops, which ApplyAt
 * maps to a point of one loop for Apply. Finish is the common way to the end for playing out,
 * Complete and Kill(true). Callbacks may pause, kill or restart the tween they belong to.
 */
#include "engine/tween/tween_core.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/log/debug.h"

namespace hl {
namespace {
// Frame times are sums of float steps; this keeps a 0.3 s tween at exactly 18 frames.
constexpr double kTimeTolerance = 1e-7;

float Seconds(float seconds, const char* what) {
  if (std::isnan(seconds)) {
    Debug::LogWarning(std::string("A tween ") + what + " of no number of seconds counts as none");
    return 0.f;
  }
  return seconds > 0.f ? seconds : 0.f;
}
}  // namespace

TweenCore::TweenCore(float duration) : duration_(Seconds(duration, "duration")) {}

void TweenCore::SetDelay(float seconds) { delay_ = Seconds(seconds, "delay"); }

void TweenCore::SetLoops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
  loopType_ = type;
}

// hasTarget_ is kept apart from the handle so that TargetLost can tell a destroyed target from
// none at all.
void TweenCore::SetTarget(const Object* target) {
  hasTarget_ = target != nullptr;
  target_ = const_cast<Object*>(target);
}

void TweenCore::Advance(double seconds) {
  if (!playing()) return;
  if (!forward_) {
    position_ -= seconds;
    if (position_ <= kTimeTolerance) {
      position_ = 0.0;
      playing_ = false;
    }
    ApplyAt(position_);
    Call(onUpdate_);
    return;
  }
  if (!delayDone_) {
    delayElapsed_ += seconds;
    if (delayElapsed_ + kTimeTolerance < delay_) return;
    // Time beyond the delay goes into the first loop: with a 0.5 s delay and 0.2 s frames, the
    // third frame reaches 0.6 and plays 0.1 s.
    seconds = delayElapsed_ > delay_ ? delayElapsed_ - delay_ : 0.0;
    delayDone_ = true;
    Start();
    if (!playing()) return;
  }
  position_ += seconds;
  if (finite() && position_ + kTimeTolerance >= total()) {
    Finish();
    return;
  }
  ApplyAt(position_);
  Call(onUpdate_);
}

void TweenCore::Start() {
  // captured_ outlives Rewind, so a restarted tween keeps its first start values and does not run
  // onStart_ again.
  if (captured_) return;
  Call(onStart_);
  if (killed_ || captured_) return;
  captured_ = true;
  Capture();
}

void TweenCore::ApplyAt(double position) {
  if (!captured_) {
    captured_ = true;
    Capture();
  }
  if (duration_ <= 0.f) {
    Apply(EaseValue(ease_, 1.f));
    return;
  }
  if (std::isinf(duration_)) {
    // The first loop never ends; only completing reaches the end of the last one.
    const bool atEnd = finite() && position >= total();
    const bool backAtStart = loopType_ == LoopType::Yoyo && loops_ % 2 == 0;
    Apply(EaseValue(ease_, atEnd && !backAtStart ? 1.f : 0.f));
    return;
  }
  const double length = duration_;
  double loop = std::floor(position / length);
  double local = position - loop * length;
  // At the very end floor gives one loop too many: 6 s of three 2 s loops is loop 3, pulled back
  // to the end of loop 2.
  if (finite() && loop >= loops_) {
    loop = loops_ - 1;
    local = length;
  }
  // Odd yoyo loops are mirrored: 2.5 s into 2 s loops is loop 1 at 0.5, turned to 1.5, so progress
  // 0.75.
  if (loopType_ == LoopType::Yoyo && std::fmod(loop, 2.0) != 0.0) local = length - local;
  Apply(EaseValue(ease_, static_cast<float>(local / length)));
}

void TweenCore::Finish() {
  if (finite()) {
    position_ = total();
    ApplyAt(position_);
  } else {
    if (!captured_) {
      captured_ = true;
      Capture();
    }
    Apply(EaseValue(ease_, 1.f));
  }
  complete_ = true;
  playing_ = false;
  Call(onUpdate_);
  Call(onComplete_);
  // A completion handler may have restarted it.
  if (autoKill_ && complete_) killed_ = true;
}

void TweenCore::Call(const std::function<void()>& f) {
  if (!f || killed_) return;
  // Runs a copy, because the callback may replace the stored function while it is still executing.
  const std::function<void()> call = f;
  call();
}

void TweenCore::Kill(bool complete) {
  if (killed_) return;
  if (complete && !complete_) {
    delayDone_ = true;
    Finish();
  }
  // Set only after Finish, since Call stays silent once killed_ is true.
  killed_ = true;
}

void TweenCore::Complete() {
  if (killed_ || complete_) return;
  delayDone_ = true;
  Finish();
}

void TweenCore::Play() {
  if (!killed_ && !complete_) playing_ = true;
}

void TweenCore::PlayForward() {
  if (killed_) return;
  forward_ = true;
  if (!complete_) playing_ = true;
}

void TweenCore::PlayBackwards() {
  if (killed_) return;
  forward_ = false;
  complete_ = false;
  playing_ = position_ > 0.0;
}

void TweenCore::Rewind() {
  if (killed_) return;
  position_ = 0.0;
  delayElapsed_ = 0.0;
  delayDone_ = false;
  complete_ = false;
  forward_ = true;
  playing_ = false;
  if (captured_) ApplyAt(0.0);
}

void TweenCore::Restart() {
  if (killed_) return;
  Rewind();
  playing_ = true;
}

}  // namespace hl
