/*
 * Moves a factor between 0 and 1 over time and turns its eased value into a position, scale,
 * rotation or alpha. Play and OnEnable start the play, and Update then spends the delay, steps the
 * factor along the current direction, settles what happens at the ends by style and calls Sample.
 * Sample stores the factor and calls Apply, where each subclass writes its own property. Factor
 * and direction outlive a play, so a reversal goes on from the current point.
 */
#include "engine/ui/ui_tweener.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/tween/ease.h"
#include "engine/ui/ui_elements.h"

namespace hl {
namespace {

struct NamedEase {
  const char* name;
  Ease ease;
};

constexpr NamedEase kEases[] = {
    {"Linear", Ease::Linear},         {"InSine", Ease::InSine},         {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},   {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},       {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart}, {"InExpo", Ease::InExpo},         {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},   {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},   {"InElastic", Ease::InElastic},   {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic}, {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce}};

// Names are compared exactly, letter case included, so "outback" is not found and plays linear.
Ease EaseNamed(const std::string& name, const Component& owner) {
  for (const NamedEase& named : kEases)
    if (name == named.name) return named.ease;
  // Sample looks the curve up on each call, so the names already reported are kept here. The set
  // is shared by the tweeners: a second one with the same wrong name adds no warning.
  static std::set<std::string> told;
  if (told.insert(name).second)
    Debug::LogWarning("Tweener on " + owner.gameObject().path() + ": no curve \"" + name + "\"; it plays linear");
  return Ease::Linear;
}

}  // namespace

void UiTweener::SetDuration(float seconds) { duration_ = std::isfinite(seconds) ? std::max(seconds, 0.f) : 0.f; }

void UiTweener::Play(float direction) {
  direction_ = direction;
  // Only a play that starts from rest waits for the delay; turning round in mid-play goes on at
  // once.
  if (!playing_) delayPending_ = true;
  playing_ = true;
  if (!enabled()) SetEnabled(true);
}

void UiTweener::PlayForward() { Play(1.f); }
void UiTweener::PlayReverse() { Play(-1.f); }

void UiTweener::ResetToBeginning() {
  // A reverse play starts at 1 and runs down to 0.
  factor_ = direction_ > 0.f ? 0.f : 1.f;
  delayPending_ = true;
  Sample(factor_);
}

void UiTweener::Sample(float factor) {
  // std::clamp lets NaN through, so a non-finite factor is turned into 0 first.
  factor_ = std::isfinite(factor) ? std::clamp(factor, 0.f, 1.f) : 0.f;
  Apply(EaseValue(EaseNamed(curve_, *this), factor_));
}

void UiTweener::OnEnable() {
  if (playOnEnable_) {
    if (!playing_) delayPending_ = true;
    playing_ = true;
  }
}

void UiTweener::Update() {
  if (!playing_) return;
  float dt = ignoreTimeScale_ ? scene().unscaledDeltaTime() : scene().deltaTime();
  if (delayPending_) {
    // The delay counts from the first frame of the play, so it may be set up to then.
    delayPending_ = false;
    waiting_ = delay_;
  }
  if (waiting_ > 0.f) {
    waiting_ -= dt;
    if (waiting_ > 0.f) return;
    // What the frame has left after the delay goes into the play: with 0.1 s to wait and a frame
    // of 0.25 s, waiting_ drops to -0.15 and the play moves on by 0.15 s.
    dt = -waiting_;
    waiting_ = 0.f;
  }
  // A zero duration covers the whole range in one step, which also avoids the division by zero.
  const float step = duration_ > 0.f ? dt / duration_ : 1.f;
  float next = factor_ + direction_ * step;
  bool finished = false;
  if (style_ == "loop") {
    // Taking off the floor wraps both ways: 1.25 becomes 0.25, and in reverse -0.25 becomes 0.75.
    next -= std::floor(next);
  } else if (style_ == "pingpong") {
    // Bounces between the ends, turning the direction round at each.
    while (next > 1.f || next < 0.f) {
      if (next > 1.f) next = 2.f - next;
      if (next < 0.f) next = -next;
      direction_ = -direction_;
    }
  } else if ((direction_ > 0.f && next >= 1.f) || (direction_ < 0.f && next <= 0.f)) {
    next = std::clamp(next, 0.f, 1.f);
    finished = true;
  }
  Sample(next);
  if (finished) {
    // Cleared before the listeners run, so a listener that starts the tweener again is not undone
    // here.
    playing_ = false;
    onFinished.Invoke();
  }
}

void UiTweener::Fields(FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("duration", duration_);
  fields.Field("delay", delay_);
  fields.Field("curve", curve_);
  fields.Field("style", style_);
  fields.Field("ignoreTimeScale", ignoreTimeScale_);
  fields.Field("playOnEnable", playOnEnable_);
  // The visitor works on duration_ directly, so the value is put through SetDuration to turn a
  // negative or non-finite one into 0.
  SetDuration(duration_);
}

void UiTweenPosition::Fields(FieldVisitor& fields) {
  UiTweener::Fields(fields);
  fields.Field("from", from);
  fields.Field("to", to);
}

// The eased value is not clamped here, so one beyond 1 carries the object past `to`: from 0 to 10,
// an eased 1.1 gives 11.
void UiTweenPosition::Apply(float eased) { transform().SetLocalPosition(from + (to - from) * eased); }

void UiTweenScale::Fields(FieldVisitor& fields) {
  UiTweener::Fields(fields);
  fields.Field("from", from);
  fields.Field("to", to);
}

void UiTweenScale::Apply(float eased) { transform().SetLocalScale(from + (to - from) * eased); }

void UiTweenRotation::Fields(FieldVisitor& fields) {
  UiTweener::Fields(fields);
  fields.Field("from", from);
  fields.Field("to", to);
}

void UiTweenRotation::Apply(float eased) { transform().SetLocalEulerAngles(from + (to - from) * eased); }

void UiTweenAlpha::Fields(FieldVisitor& fields) {
  UiTweener::Fields(fields);
  fields.Field("from", from);
  fields.Field("to", to);
}

void UiTweenAlpha::Apply(float eased) {
  const float alpha = from + (to - from) * eased;
  if (UiRect* rect = GetComponent<UiRect>())
    rect->SetAlpha(alpha);
  else if (UiSprite* sprite = GetComponent<UiSprite>())
    sprite->SetAlpha(alpha);
  else if (UiLabel* label = GetComponent<UiLabel>())
    label->SetAlpha(alpha);
}

}  // namespace hl
