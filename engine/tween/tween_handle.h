#pragma once

#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_core.h"

namespace hl {

// A running tween, as game code keeps it. Cheap to copy and safe to keep after the tween
// has ended or its scene is gone: then it reads as inactive and every call does nothing.
// The setters return the handle, so settings chain:
//   Tween::Move(transform, to, 0.3f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([] { ... });
// Settings are meant for the frame the tween is made in, before it first moves.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<TweenCore> core) : core_(std::move(core)) {}

  // The ease of each loop; OutQuad unless set.
  TweenHandle SetEase(Ease ease) const;
  // Seconds to wait before the first loop; the start values are read when it ends.
  TweenHandle SetDelay(float seconds) const;
  // Number of loops (1 by default; -1 or any negative repeats forever; 0 counts as 1).
  TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // True: runs on unscaled time, so it keeps moving while the time scale is 0 (interface
  // panels over a frozen world). By default a tween runs on scaled game time.
  TweenHandle SetUpdate(bool unscaledTime) const;
  // True: every written value is rounded to whole numbers. Off by default.
  TweenHandle SetSnapping(bool snapping) const;
  // False: the tween stays alive (paused at its end) after completing, so it can be played
  // again, backwards or from the beginning. True by default.
  TweenHandle SetAutoKill(bool autoKill) const;
  // The tween ends silently when `target` is destroyed. Transform tweens aim at their object
  // already; use this for value tweens and for callbacks into a component.
  TweenHandle SetTarget(const Object* target) const;
  // Runs once, when the tween first leaves its delay, before it reads its start values.
  TweenHandle OnStart(std::function<void()> callback) const;
  // Runs after every frame in which the tween wrote a value.
  TweenHandle OnUpdate(std::function<void()> callback) const;
  // Runs when the last loop ends (never for endless loops unless completed by hand).
  TweenHandle OnComplete(std::function<void()> callback) const;

  // Ends the tween; with `complete` it first jumps to its end value and runs OnComplete.
  void Kill(bool complete = false) const;
  // Jumps to the end value, runs OnComplete, then ends unless auto-kill is off.
  void Complete() const;
  void Pause() const;
  // Resumes in the direction it was playing.
  void Play() const;
  // Plays towards the end; from the beginning it waits its delay first.
  void PlayForward() const;
  // Plays back towards the beginning from where it is, without delay, and stops there.
  void PlayBackwards() const;
  // Back to the beginning, paused: writes the start value if the tween had already started.
  void Rewind() const;
  // Rewind, then play forward (the delay included).
  void Restart() const;

  // Alive: made, not killed, not auto-killed after completing.
  bool isActive() const;
  bool isPlaying() const;
  // Reached its end playing forward (only observable with auto-kill off).
  bool isComplete() const;
  // Seconds played over all loops, not counting the delay.
  float elapsed() const;

 private:
  std::shared_ptr<TweenCore> Live() const;
  std::weak_ptr<TweenCore> core_;
};

}  // namespace hl
