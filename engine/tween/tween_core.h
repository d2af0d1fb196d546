#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace hl {

// How a tween with more than one loop plays its later loops.
enum class LoopType {
  Restart,  // every loop runs from the start to the end again
  Yoyo,     // loops alternate forwards and backwards
};

// The timing of one tween: delay, loops, ease, play direction and callbacks. A concrete tween
// says what it reads when it starts (Capture) and what it writes for a point of its progress
// (Apply). Game code holds a TweenHandle instead; this is for the engine and for tween kinds.
class TweenCore {
 public:
  // A duration or delay of no number of seconds counts as none (with a log line); an infinite
  // duration holds the start value until the tween is completed.
  explicit TweenCore(float duration);
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // Settings; meant for before the first frame.
  void SetEase(Ease ease) { ease_ = ease; }
  void SetDelay(float seconds);
  void SetLoops(int loops, LoopType type);
  void SetUnscaled(bool unscaled) { unscaled_ = unscaled; }
  void SetSnapping(bool snapping) { snapping_ = snapping; }
  void SetAutoKill(bool autoKill) { autoKill_ = autoKill; }
  // The tween dies with this object, without completing and without callbacks.
  void SetTarget(const Object* target);
  void SetOnStart(std::function<void()> f) { onStart_ = std::move(f); }
  void SetOnUpdate(std::function<void()> f) { onUpdate_ = std::move(f); }
  void SetOnComplete(std::function<void()> f) { onComplete_ = std::move(f); }

  // One frame of `seconds` (already scaled or not, as the tween asked).
  void Advance(double seconds);
  void Kill(bool complete);
  void Complete();
  void Pause() { playing_ = false; }
  void Play();
  void PlayForward();
  void PlayBackwards();
  void Rewind();
  void Restart();

  bool killed() const { return killed_; }
  bool playing() const { return playing_ && !killed_; }
  bool complete() const { return complete_; }
  bool unscaled() const { return unscaled_; }
  bool TargetIs(ObjectId id) const { return hasTarget_ && target_.id() == id; }
  bool TargetLost() const { return hasTarget_ && !target_; }
  // Seconds played, over all loops, not counting the delay.
  double elapsed() const { return position_; }
  float duration() const { return duration_; }

 protected:
  // Reads the start values, once, when the tween first leaves its delay.
  virtual void Capture() {}
  // Writes the value for `eased`, the eased progress through one loop (0 start, 1 end;
  // Back and Elastic eases go beyond).
  virtual void Apply(float eased) = 0;
  bool snapping() const { return snapping_; }

 private:
  bool finite() const { return loops_ >= 0; }
  double total() const { return static_cast<double>(duration_) * loops_; }
  void Start();
  void ApplyAt(double position);
  void Finish();
  void Call(const std::function<void()>& f);

  float duration_;
  float delay_ = 0.f;
  Ease ease_ = Ease::OutQuad;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool unscaled_ = false;
  bool snapping_ = false;
  bool autoKill_ = true;
  bool hasTarget_ = false;
  Handle<Object> target_;
  std::function<void()> onStart_;
  std::function<void()> onUpdate_;
  std::function<void()> onComplete_;

  double delayElapsed_ = 0.0;
  double position_ = 0.0;
  bool forward_ = true;
  bool playing_ = true;
  bool captured_ = false;
  bool delayDone_ = false;
  bool complete_ = false;
  bool killed_ = false;
};

}  // namespace hl
