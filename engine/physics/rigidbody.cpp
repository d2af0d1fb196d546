#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/physics/collider.h"
#include "engine/physics/finite.h"
#include "engine/physics/physics_world.h"

namespace hl {
namespace {

constexpr float kMinMass = 1e-7f;
// Coulomb friction against surfaces: sliding impulse at most this share of the push.
constexpr float kFriction = 0.6f;
// Spin kept per step on a surface below: rolling and rocking die out instead of going on.
constexpr float kSpinKept = 0.9f;
constexpr int kMaxSubsteps = 16;
constexpr int kContactPasses = 4;
constexpr int kImpulseRounds = 6;
// Points of a shape this close above its lowest still count as touching.
constexpr float kContactBand = 0.02f;
// Rest: slower than this, in units and radians per second, for this many steps on a support.
constexpr float kRestSpeed = 0.05f;
constexpr int kStepsToSleep = 30;
// How far below a sleeping body its support is looked for.
constexpr float kSupportProbe = 0.02f;

std::uint64_t NextCreationOrder() {
  static std::uint64_t counter = 0;
  return ++counter;
}

// A world axis at right angles to `n`.
Vec3 Perpendicular(Vec3 n) {
  const Vec3 other = std::fabs(n.y) < 0.9f ? Vec3(0.f, 1.f, 0.f) : Vec3(1.f, 0.f, 0.f);
  return glm::normalize(glm::cross(n, other));
}

}  // namespace

Rigidbody::Rigidbody() : creationOrder_(NextCreationOrder()) {}

bool Rigidbody::LogRefused(const char* what) const {
  Debug::LogWarning("Rigidbody on \"" + gameObject().name() + "\": " + what +
                    " is not a finite number and is not used");
  return true;
}

void Rigidbody::SetMass(float mass) {
  if (Refused(IsFinite(mass), "mass")) return;
  mass_ = std::max(mass, kMinMass);
}

void Rigidbody::SetDrag(float drag) {
  if (Refused(IsFinite(drag), "drag")) return;
  drag_ = std::max(drag, 0.f);
}

void Rigidbody::SetAngularDrag(float drag) {
  if (Refused(IsFinite(drag), "angularDrag")) return;
  angularDrag_ = std::max(drag, 0.f);
}

void Rigidbody::SetMaxAngularVelocity(float limit) {
  if (Refused(IsFinite(limit), "maxAngularVelocity")) return;
  maxAngularVelocity_ = std::max(limit, 0.f);
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  WakeUp();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  isKinematic_ = kinematic;
  WakeUp();
  if (!kinematic) return;
  velocity_ = Vec3(0.f);
  angularVelocity_ = Vec3(0.f);
  pendingAcceleration_ = Vec3(0.f);
  pendingAngularAcceleration_ = Vec3(0.f);
}

void Rigidbody::SetVelocity(Vec3 velocity) {
  if (Refused(IsFinite(velocity), "velocity")) return;
  velocity_ = velocity;
  WakeUp();
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
  if (Refused(IsFinite(velocity), "angularVelocity")) return;
  angularVelocity_ = velocity;
  WakeUp();
}

void Rigidbody::WakeUp() {
  asleep_ = false;
  stillSteps_ = 0;
}

Vec3 Rigidbody::position() const { return transform().position(); }
void Rigidbody::SetPosition(Vec3 position) {
  if (Refused(IsFinite(position), "position")) return;
  transform().SetPosition(position);
}

Quat Rigidbody::rotation() const { return transform().rotation(); }

namespace {
// A rotation a body can take: finite and of some length, so it normalises.
bool Usable(Quat q) { return IsFinite(q) && glm::dot(q, q) > 1e-12f; }
}  // namespace

void Rigidbody::SetRotation(Quat rotation) {
  if (Refused(Usable(rotation), "rotation")) return;
  transform().SetRotation(rotation);
}

void Rigidbody::MovePosition(Vec3 position) {
  if (Refused(IsFinite(position), "MovePosition target")) return;
  targetPosition_ = position;
  WakeUp();
}

void Rigidbody::MoveRotation(Quat rotation) {
  if (Refused(Usable(rotation), "MoveRotation target")) return;
  targetRotation_ = glm::normalize(rotation);
  WakeUp();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (isKinematic_ || Refused(IsFinite(force), "force")) return;
  WakeUp();
  switch (mode) {
    case ForceMode::Force: pendingAcceleration_ += force / mass_; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: velocity_ += force / mass_; break;
    case ForceMode::VelocityChange: velocity_ += force; break;
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (isKinematic_ || Refused(IsFinite(torque), "torque")) return;
  WakeUp();
  switch (mode) {
    case ForceMode::Force: pendingAngularAcceleration_ += ComputeInertia().Apply(torque) / mass_; break;
    case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
    case ForceMode::Impulse: angularVelocity_ += ComputeInertia().Apply(torque) / mass_; break;
    case ForceMode::VelocityChange: angularVelocity_ += torque; break;
  }
}

void Rigidbody::AddExplosionForce(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  if (isKinematic_) return;
  const bool finite = IsFinite(explosionForce) && IsFinite(explosionPosition) && IsFinite(explosionRadius) &&
                      IsFinite(upwardsModifier);
  if (Refused(finite, "explosion")) return;
  const Vec3 at = position();
  const float distance = SafeLength(at - explosionPosition);
  if (explosionRadius > 0.f && distance > explosionRadius) return;
  const float falloff = explosionRadius > 0.f ? 1.f - distance / explosionRadius : 1.f;
  const Vec3 from = explosionPosition - Vec3(0.f, upwardsModifier, 0.f);
  const Vec3 away = SafeLength(at - from) > 1e-6f ? SafeNormalize(at - from, axis::kUp) : axis::kUp;
  AddForce(away * (explosionForce * falloff), mode);
}

Vec3 Rigidbody::Inertia::Apply(Vec3 torque) const {
  Vec3 result(0.f);
  for (int i = 0; i < 3; ++i) result += axes[i] * (glm::dot(torque, axes[i]) * inverse[i]);
  return result;
}

Rigidbody::Inertia Rigidbody::ComputeInertia() const {
  // Per unit mass: a solid box, a capsule as its bounding box, a ball; a body without a
  // collider turns like a ball of radius 0.5.
  Inertia inertia;
  Vec3 moment(0.1f);
  if (const Collider* collider = GetComponent<Collider>()) {
    const WorldShape shape = collider->ComputeWorldShape();
    Vec3 half(0.f);
    if (shape.kind == WorldShape::Kind::Box) {
      inertia.axes = shape.axes;
      half = shape.halfExtents;
    } else if (glm::length(shape.b - shape.a) > 1e-6f) {
      const Vec3 along = glm::normalize(shape.b - shape.a);
      const Vec3 across = Perpendicular(along);
      inertia.axes = glm::mat3(across, along, glm::cross(across, along));
      half = Vec3(shape.radius, glm::length(shape.b - shape.a) * 0.5f + shape.radius, shape.radius);
    } else {
      moment = Vec3(0.4f * shape.radius * shape.radius);
    }
    if (half != Vec3(0.f)) {
      const Vec3 sq = half * half;
      moment = Vec3(sq.y + sq.z, sq.x + sq.z, sq.x + sq.y) / 3.f;
    }
  }
  for (int i = 0; i < 3; ++i) inertia.inverse[i] = 1.f / std::max(moment[i], 1e-9f);
  return inertia;
}

void Rigidbody::ApplyPendingMoves() {
  if (targetPosition_) transform().SetPosition(*targetPosition_);
  if (targetRotation_) transform().SetRotation(*targetRotation_);
  targetPosition_.reset();
  targetRotation_.reset();
}

namespace {
// Lists a step fills again and again; a step runs to its end before the next one starts.
std::vector<Contact>& ContactScratch() {
  static std::vector<Contact> contacts;
  return contacts;
}
}  // namespace

bool Rigidbody::Supported(PhysicsWorld& world, const std::vector<Collider*>& solids) const {
  std::vector<Contact>& contacts = ContactScratch();
  for (const Collider* c : solids) {
    const WorldShape lowered = c->ComputeWorldShape().Moved(Vec3(0.f, -kSupportProbe, 0.f));
    world.Contacts(lowered, transform(), true, contacts);
    for (const Contact& contact : contacts) {
      if (contact.normal.y > 0.5f) return true;
    }
  }
  return false;
}

void Rigidbody::Integrate(PhysicsWorld& world) {
  if (isKinematic_) return;
  const float dt = scene().deltaTime();
  if (!(dt > 0.f) || !IsFinite(dt)) return;
  // A collider whose shape is not finite touches nothing: Contacts finds nothing for it.
  static std::vector<Collider*> solids;
  world.SolidCollidersOf(*this, solids);
  // The world wakes a sleeping body that something else moved; here it wakes when its support goes.
  if (asleep_) {
    if (Supported(world, solids)) return;
    WakeUp();
  }
  // Falling asleep before moving, so a sleeping body's last step never looks like an outside move.
  if (stillSteps_ >= kStepsToSleep) {
    asleep_ = true;
    velocity_ = Vec3(0.f);
    angularVelocity_ = Vec3(0.f);
    return;
  }
  if (useGravity_) velocity_ += world.gravity() * dt;
  velocity_ += pendingAcceleration_ * dt;
  angularVelocity_ += pendingAngularAcceleration_ * dt;
  pendingAcceleration_ = Vec3(0.f);
  pendingAngularAcceleration_ = Vec3(0.f);
  velocity_ *= std::max(0.f, 1.f - drag_ * dt);
  angularVelocity_ *= std::max(0.f, 1.f - angularDrag_ * dt);
  // Spin can only go bad through a collider that is itself broken (and left out of contacts).
  if (!IsFinite(angularVelocity_)) angularVelocity_ = Vec3(0.f);
  const float spin = SafeLength(angularVelocity_);
  if (spin > maxAngularVelocity_) angularVelocity_ *= maxAngularVelocity_ / spin;

  float thickness = INFINITY;
  for (const Collider* c : solids) thickness = std::min(thickness, c->ComputeWorldShape().thickness());
  int steps = 1;
  if (!solids.empty()) {
    const float travel = SafeLength(velocity_) * dt;
    steps = StepCount(travel / (0.5f * std::max(thickness, 1e-3f)), kMaxSubsteps);
  }
  const float h = dt / static_cast<float>(steps);
  const Inertia inertia = ComputeInertia();
  Transform& t = transform();
  touchedBelow_ = false;
  std::vector<Contact>& contacts = ContactScratch();
  for (int step = 0; step < steps; ++step) {
    const Vec3 next = t.position() + velocity_ * h;
    if (!IsFinite(next)) {
      // A body already standing nowhere has had its colliders say so; one that got here now says it.
      if (IsFinite(t.position())) {
        Debug::LogWarning("Rigidbody on \"" + gameObject().name() +
                          "\" would leave the range of the numbers; it stops where it is");
      }
      velocity_ = Vec3(0.f);
      angularVelocity_ = Vec3(0.f);
      return;
    }
    t.SetPosition(next);
    if (angularVelocity_ != Vec3(0.f)) {
      const Quat q = t.rotation();
      const Quat turn(0.f, angularVelocity_.x, angularVelocity_.y, angularVelocity_.z);
      t.SetRotation(glm::normalize(q + (turn * q) * (0.5f * h)));
    }
    for (int pass = 0; pass < kContactPasses && !solids.empty(); ++pass) {
      // The deepest contact first, then look again: pushing out of one may clear the others.
      Contact deepest;
      WorldShape touching;
      for (const Collider* c : solids) {
        const WorldShape shape = c->ComputeWorldShape();
        world.Contacts(shape, t, true, contacts);
        for (const Contact& contact : contacts) {
          if (contact.depth > deepest.depth) {
            deepest = contact;
            touching = shape;
          }
        }
      }
      if (!deepest.collider) break;
      ResolveContact(touching, deepest.normal, deepest.depth, h, inertia);
    }
  }
  if (touchedBelow_) angularVelocity_ *= kSpinKept;
  const bool still = SafeLength(velocity_) < kRestSpeed && SafeLength(angularVelocity_) < kRestSpeed;
  stillSteps_ = still && (touchedBelow_ || Supported(world, solids)) ? stillSteps_ + 1 : 0;
}

void Rigidbody::ApplyImpulse(Vec3 impulse, Vec3 arm, const Inertia& inertia) {
  velocity_ += impulse / mass_;
  angularVelocity_ += inertia.Apply(glm::cross(arm, impulse)) / mass_;
}

void Rigidbody::ResolveContact(const WorldShape& shape, Vec3 normal, float depth, float step,
                               const Inertia& inertia) {
  Vec3 points[8];
  const int count = shape.FurthestPoints(-normal, depth + kContactBand, points);
  float deepestReach = -INFINITY;
  for (int i = 0; i < count; ++i) deepestReach = std::max(deepestReach, glm::dot(points[i], -normal));
  Transform& t = transform();
  t.SetPosition(t.position() + normal * depth);
  const Vec3 center = t.position();
  if (normal.y > 0.5f) touchedBelow_ = true;
  // How much velocity an impulse of 1 along `direction` at `arm` changes there.
  auto response = [&](Vec3 arm, Vec3 direction) {
    return (1.f + glm::dot(direction, glm::cross(inertia.Apply(glm::cross(arm, direction)), arm))) / mass_;
  };
  // Accumulated impulses per point, kept non-negative along the normal and inside the friction
  // cone, so several rounds over the points share the load between them.
  float pushed[8] = {};
  Vec3 rubbed[8] = {};
  for (int round = 0; round < kImpulseRounds; ++round) {
    for (int i = 0; i < count; ++i) {
      const Vec3 arm = points[i] + normal * depth - center;
      // A point still short of the surface may close its gap within the step, no faster.
      const float gap = deepestReach - glm::dot(points[i], -normal);
      const float into = glm::dot(velocity_ + glm::cross(angularVelocity_, arm), normal) + gap / step;
      const float push = std::max(pushed[i] - into / response(arm, normal), 0.f);
      ApplyImpulse(normal * (push - pushed[i]), arm, inertia);
      pushed[i] = push;

      const Vec3 pointVelocity = velocity_ + glm::cross(angularVelocity_, arm);
      const Vec3 slide = pointVelocity - normal * glm::dot(pointVelocity, normal);
      const float slideSpeed = glm::length(slide);
      if (slideSpeed < 1e-7f) continue;
      const Vec3 along = slide / slideSpeed;
      Vec3 rub = rubbed[i] - along * (slideSpeed / response(arm, along));
      const float limit = kFriction * pushed[i];
      if (glm::length(rub) > limit) rub *= limit / glm::length(rub);
      ApplyImpulse(rub - rubbed[i], arm, inertia);
      rubbed[i] = rub;
    }
  }
}

void Rigidbody::Fields(FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("mass", mass_);
  fields.Field("drag", drag_);
  fields.Field("angularDrag", angularDrag_);
  fields.Field("maxAngularVelocity", maxAngularVelocity_);
  fields.Field("useGravity", useGravity_);
  fields.Field("isKinematic", isKinematic_);
  // Scene files may hold numbers beyond float range; those take the defaults.
  auto keep = [this](float& value, float fallback, const char* what) {
    if (Refused(IsFinite(value), what)) value = fallback;
  };
  keep(mass_, 1.f, "mass");
  keep(drag_, 0.f, "drag");
  keep(angularDrag_, 0.05f, "angularDrag");
  keep(maxAngularVelocity_, 7.f, "maxAngularVelocity");
  SetMass(mass_);
  SetDrag(drag_);
  SetAngularDrag(angularDrag_);
  SetMaxAngularVelocity(maxAngularVelocity_);
}

void Rigidbody::OnEnable() {
  world_ = &scene().System<PhysicsWorld>();
  world_->Add(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(*this);
  world_ = nullptr;
}

}  // namespace hl
