/*
 * Builds the tweens that move, turn and scale a transform, and hands each one to the TweenSystem
 * of its object's scene. A tween class supplies two steps: Capture reads the starting value from
 * the object, and Apply writes the value for an eased progress. Both look the object up through a
 * handle and do nothing when it yields null. The Tween functions at the end choose the class, the
 * space and the channel, then go through Start.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/tween/catmull_rom_path.h"

namespace hl {
namespace {

// Base of the tweens that drive a transform: they aim at its object.
class TransformTween : public TweenCore {
 protected:
  TransformTween(Transform& transform, float duration) : TweenCore(duration), object_(&transform.gameObject()) {
    // Tags the tween with its GameObject, the same object Tween::Kill passes to KillTweensOf.
    // Without a matching target the two would not refer to the same thing.
    SetTarget(&transform.gameObject());
  }
  // Look this up anew in each step and test it for null; the handle is kept instead of a Transform
  // pointer so that a stored address isn't relied on between steps.
  Transform* transform() const {
    GameObject* object = object_.get();
    return object ? &object->transform() : nullptr;
  }
  template <class T>
  T Snapped(T value) const {
    // Reads the setting on each call, so a change to it takes effect at the next Apply. Only the
    // written value is rounded; the captured start and the target keep their fractions, so
    // rounding doesn't build up.
    return snapping() ? TweenRound(value) : value;
  }

 private:
  Handle<GameObject> object_;
};

// Selects which Vec3 property a tween reads and writes. Read and Write must cover the same
// entries, or a tween would start from one property and drive another.
enum class Channel { Position, LocalPosition, LocalScale, LocalEuler };

Vec3 Read(const Transform& t, Channel channel) {
  switch (channel) {
    case Channel::Position: return t.position();
    case Channel::LocalPosition: return t.localPosition();
    case Channel::LocalScale: return t.localScale();
    case Channel::LocalEuler: return t.localEulerAngles();
  }
  return Vec3{0.f};
}

void Write(Transform& t, Channel channel, Vec3 value) {
  switch (channel) {
    case Channel::Position: t.SetPosition(value); break;
    case Channel::LocalPosition: t.SetLocalPosition(value); break;
    case Channel::LocalScale: t.SetLocalScale(value); break;
    case Channel::LocalEuler: t.SetLocalEulerAngles(value); break;
  }
}

// Blends one Vec3 channel from its captured value to a fixed target. Capture has to come before
// Apply, since from_ is zero until then and the object would otherwise set off from zero.
class VectorTween final : public TransformTween {
 public:
  VectorTween(Transform& transform, Channel channel, Vec3 to, float duration)
      : TransformTween(transform, duration), channel_(channel), to_(to) {}

 protected:
  void Capture() override {
    if (Transform* t = transform()) from_ = Read(*t, channel_);
  }
  void Apply(float eased) override {
    if (Transform* t = transform()) Write(*t, channel_, Snapped(TweenLerp(from_, to_, eased)));
  }

 private:
  Channel channel_;
  Vec3 from_{0.f};
  Vec3 to_;
};

// Turns along the arc between two quaternions. glm::slerp takes the shorter way round, so a target
// 270 degrees away is reached by turning 90 degrees the other way. Snapping isn't applied here.
class RotationTween final : public TransformTween {
 public:
  RotationTween(Transform& transform, bool local, Quat to, float duration)
      : TransformTween(transform, duration), local_(local), to_(to) {}

 protected:
  void Capture() override {
    if (Transform* t = transform()) from_ = local_ ? t->localRotation() : t->rotation();
  }
  void Apply(float eased) override {
    Transform* t = transform();
    if (!t) return;
    const Quat q = glm::slerp(from_, to_, eased);
    if (local_) {
      t->SetLocalRotation(q);
    } else {
      t->SetRotation(q);
    }
  }

 private:
  bool local_;
  Quat from_{1.f, 0.f, 0.f, 0.f};
  Quat to_;
};

class JumpTween final : public TransformTween {
 public:
  // Zero or negative jumps become 1, so there is always at least one hop.
  JumpTween(Transform& transform, bool local, Vec3 end, float power, int jumps, float duration)
      : TransformTween(transform, duration), channel_(local ? Channel::LocalPosition : Channel::Position),
        to_(end), power_(power), jumps_(std::max(1, jumps)) {}

 protected:
  void Capture() override {
    if (Transform* t = transform()) from_ = Read(*t, channel_);
  }
  void Apply(float eased) override {
    Transform* t = transform();
    if (!t) return;
    // Each hop is a parabola over its share of the progress: 0 at take-off and landing, 1 at the top.
    const float hops = std::clamp(eased, 0.f, 1.f) * static_cast<float>(jumps_);
    // With power 2 and 2 jumps, eased 0.25 gives hops = 0.5, within = 0.5 and height = 2 * 4 *
    // 0.25 = 2, the top of the first hop. At eased 1, within is 0, so the object lands with no
    // height left. The clamp on hops stops an overshooting ease from starting another hop, while
    // the base line still receives the unclamped value.
    const float within = hops - std::floor(hops);
    const float height = power_ * 4.f * within * (1.f - within);
    Write(*t, channel_, Snapped(TweenLerp(from_, to_, eased) + Vec3{0.f, height, 0.f}));
  }

 private:
  Channel channel_;
  Vec3 from_{0.f};
  Vec3 to_;
  float power_;
  int jumps_;
};

// Has no Capture because the curve starts on its first given point, not where the object stands;
// the first Apply puts the object on the curve. Eases that overshoot are held at the path's ends,
// since PointAt returns the end points outside 0 to 1.
class PathTween final : public TransformTween {
 public:
  PathTween(Transform& transform, bool local, std::vector<Vec3> points, float duration, int resolution)
      : TransformTween(transform, duration), channel_(local ? Channel::LocalPosition : Channel::Position),
        path_(std::move(points), resolution) {}

 protected:
  void Apply(float eased) override {
    if (Transform* t = transform()) Write(*t, channel_, Snapped(path_.PointAt(eased)));
  }

 private:
  Channel channel_;
  CatmullRomPath path_;
};

TweenHandle Start(Transform& transform, std::shared_ptr<TweenCore> tween) {
  return TweenSystem::Of(transform.gameObject().scene()).Add(std::move(tween));
}

TweenHandle StartPath(Transform& transform, bool local, std::vector<Vec3> points, float duration, int resolution) {
  // Must be checked before building the tween: PointAt gives zero for an empty path, which would
  // pull the object to the origin. The caller gets a default handle instead. A single point is
  // accepted and holds the object there.
  if (points.empty()) {
    Debug::LogWarning("A path tween on " + transform.gameObject().name() + " has no points; it does not start");
    return {};
  }
  return Start(transform, std::make_shared<PathTween>(transform, local, std::move(points), duration, resolution));
}

}  // namespace

TweenHandle Tween::Move(Transform& transform, Vec3 to, float duration) {
  return Start(transform, std::make_shared<VectorTween>(transform, Channel::Position, to, duration));
}

TweenHandle Tween::LocalMove(Transform& transform, Vec3 to, float duration) {
  return Start(transform, std::make_shared<VectorTween>(transform, Channel::LocalPosition, to, duration));
}

TweenHandle Tween::Scale(Transform& transform, Vec3 to, float duration) {
  return Start(transform, std::make_shared<VectorTween>(transform, Channel::LocalScale, to, duration));
}

TweenHandle Tween::Scale(Transform& transform, float to, float duration) { return Scale(transform, Vec3{to}, duration); }

TweenHandle Tween::Rotate(Transform& transform, Quat to, float duration) {
  return Start(transform, std::make_shared<RotationTween>(transform, false, to, duration));
}

TweenHandle Tween::LocalRotate(Transform& transform, Quat to, float duration) {
  return Start(transform, std::make_shared<RotationTween>(transform, true, to, duration));
}

// Blends the three angles separately as plain numbers, so unlike LocalRotate it doesn't seek the
// shorter way: from a reading of 0, a target of 270 passes through 135.
TweenHandle Tween::LocalRotateEuler(Transform& transform, Vec3 toDegrees, float duration) {
  return Start(transform, std::make_shared<VectorTween>(transform, Channel::LocalEuler, toDegrees, duration));
}

TweenHandle Tween::Jump(Transform& transform, Vec3 end, float power, int jumps, float duration) {
  return Start(transform, std::make_shared<JumpTween>(transform, false, end, power, jumps, duration));
}

TweenHandle Tween::LocalJump(Transform& transform, Vec3 end, float power, int jumps, float duration) {
  return Start(transform, std::make_shared<JumpTween>(transform, true, end, power, jumps, duration));
}

TweenHandle Tween::Path(Transform& transform, std::vector<Vec3> points, float duration, int resolution) {
  return StartPath(transform, false, std::move(points), duration, resolution);
}

TweenHandle Tween::LocalPath(Transform& transform, std::vector<Vec3> points, float duration, int resolution) {
  return StartPath(transform, true, std::move(points), duration, resolution);
}

// Finds the system through the object's scene at the time of the call, by the same lookup Start
// uses.
int Tween::Kill(Transform& transform, bool complete) {
  return TweenSystem::Of(transform.gameObject().scene()).KillTweensOf(transform.gameObject(), complete);
}

}  // namespace hl
