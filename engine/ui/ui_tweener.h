#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"

namespace hl {

// A value of its object that the scene animates between `from` and `to`: `duration` seconds
// after `delay`, shaped by `curve` (an ease name such as "Linear", "OutBack"), played "once",
// in a "loop" or "pingpong", on game time or, with `ignoreTimeScale`, on real time (panels
// that open while the game is paused). A tweener plays forward when it is enabled if
// `playOnEnable` is set; PlayForward and PlayReverse go on from where it stands.
class UiTweener : public Component {
 public:
  void PlayForward();
  void PlayReverse();
  // Back to the start of the current direction, value included, delay waiting again.
  void ResetToBeginning();
  // Jumps to a point of the play, 0 the start, 1 the end.
  void Sample(float factor);

  float duration() const { return duration_; }
  void SetDuration(float seconds);
  float delay() const { return delay_; }
  void SetDelay(float seconds) { delay_ = seconds; }
  float factor() const { return factor_; }
  bool playing() const { return playing_; }
  bool forward() const { return direction_ > 0.f; }

  // Raised when a "once" play reaches its end (either way).
  Event<> onFinished;

  void Fields(FieldVisitor& fields) override;
  void OnEnable() override;
  void Update() override;

 protected:
  virtual void Apply(float eased) = 0;

 private:
  void Play(float direction);

  float duration_ = 1.f;
  float delay_ = 0.f;
  std::string curve_ = "Linear";
  std::string style_ = "once";
  bool ignoreTimeScale_ = false;
  bool playOnEnable_ = true;

  float factor_ = 0.f;
  float direction_ = 1.f;
  float waiting_ = 0.f;
  bool delayPending_ = false;
  bool playing_ = false;
};

// The local position.
class UiTweenPosition : public UiTweener {
 public:
  Vec3 from{0.f}, to{0.f};
  void Fields(FieldVisitor& fields) override;

 protected:
  void Apply(float eased) override;
};

// The local scale.
class UiTweenScale : public UiTweener {
 public:
  Vec3 from{1.f}, to{1.f};
  void Fields(FieldVisitor& fields) override;

 protected:
  void Apply(float eased) override;
};

// The local rotation, as euler angles in degrees, each angle on its own: (0, 0, 0) to
// (0, -360, 0) is one full turn.
class UiTweenRotation : public UiTweener {
 public:
  Vec3 from{0.f}, to{0.f};
  void Fields(FieldVisitor& fields) override;

 protected:
  void Apply(float eased) override;
};

// The alpha of the element's rectangle (which fades its children too), else of its sprite or
// label.
class UiTweenAlpha : public UiTweener {
 public:
  float from = 1.f, to = 1.f;
  void Fields(FieldVisitor& fields) override;

 protected:
  void Apply(float eased) override;
};

}  // namespace hl
