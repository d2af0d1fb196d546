/*
 * Sails the hero's ship from pointer drags and lets it fire and land by itself. Each frame Update
 * keeps the hull afloat, then Steer turns the drag into a heading and moves rigSmoothPosition,
 * which the body follows within the open zone. AutoFire and CheckIslandArrival then work from the
 * ship's position. StopMoving and a running story suspend all of this except the floating and the
 * bar; isAttacking spaces out the volleys.
 */
#include "game/combat/ship.h"

#include <algorithm>
#include <string>

#include "engine/animation/delayed_destroy.h"
#include "engine/content/instantiate.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_system.h"
#include "game/foundation/scene_references.h"
#include "game/combat/afloat.h"
#include "game/flow/game_manager.h"
#include "game/flow/se_manager.h"
#include "game/foundation/delay_extension.h"
#include "game/foundation/story_type.h"
#include "game/foundation/tag_name.h"
#include "game/foundation/user_data.h"

namespace game {
namespace {

constexpr float kStopAfterUnlock = 0.2f;

void PlaySE(const char* name) {
  if (SEManager* se = SEManager::Instance()) se->PlaySE(name, 0.f, 1.f, 1.f);
}

// An unset handle counts as inactive, so a lock missing from the scene leaves its zone open.
bool Active(const hl::Handle<hl::GameObject>& object) {
  const hl::GameObject* o = object.get();
  return o && o->activeSelf();
}

}  // namespace

void PlayerBoat::Fields(hl::FieldVisitor& fields) {
  SingletonComponent::Fields(fields);
  fields.Field("myCamera", myCamera);
  fields.Field("child", child);
  fields.Field("childWave", childWave);
  fields.Field("playerSpeed", playerSpeed);
  fields.Field("rig", rig);
  fields.Field("lastTouch", lastTouch);
  fields.Field("direction", direction);
  fields.Field("increaseSpeed", increaseSpeed);
  fields.Field("touchTopY", touchTopY);
  fields.Field("rigSmoothPosition", rigSmoothPosition);
  fields.Field("rocketBase", rocketBase);
  fields.Field("island1", island1);
  fields.Field("seaLock0", seaLock0);
  fields.Field("seaLock1", seaLock1);
  fields.Field("fillSprite", fillSprite);
  fields.Field("waveParticle", waveParticle);
  fields.Field("HP", HP);
  fields.Field("StopMoving", StopMoving);
  fields.Field("isAttacking", isAttacking);
}

// Steering, firing and landing all measure from here, so they agree on where the ship is whether
// or not it has a body.
hl::Vec3 PlayerBoat::position() const {
  const hl::Rigidbody* body = rig.get();
  return body ? body->position() : transform().position();
}

PlayerBoat::Bounds PlayerBoat::CurrentBounds() const {
  // The nearer lock is asked first: while it is active the limit stays at z = -48, whatever the
  // state of the second.
  if (Active(seaLock0)) return kFirstZone;
  if (Active(seaLock1)) return kSecondZone;
  return kOpenSea;
}

void PlayerBoat::Start() {
  LogMissingReferences(*this, {{"myCamera", bool(myCamera)}, {"child", bool(child)}, {"childWave", bool(childWave)},
                               {"rig", bool(rig)}, {"rocketBase", bool(rocketBase)}, {"island1", bool(island1)},
                               {"seaLock0", bool(seaLock0)}, {"seaLock1", bool(seaLock1)},
                               {"fillSprite", bool(fillSprite)}, {"waveParticle", bool(waveParticle)}});
  // Steering starts from where the ship stands; a stale value here would pull it away on the first
  // drag.
  rigSmoothPosition = position();
  sailingHeight_ = rigSmoothPosition.y;
}

std::optional<hl::Vec3> PlayerBoat::TouchedSeaPoint() const {
  const hl::Camera* camera = myCamera.get();
  if (!camera) return std::nullopt;
  std::optional<hl::Vec3> point;
  const hl::Ray ray = camera->ScreenPointToRay(hl::Input::mousePosition());
  for (const hl::RaycastHit& hit : hl::Physics::RaycastAll(ray, hl::Physics::kInfinity, hl::Physics::kAllLayers)) {
    if (hit.collider && hit.collider->CompareTag(TagName::GROUND)) point = hit.point;
  }
  return point;
}

void PlayerBoat::Update() {
  // Done before the early returns, so the ship also keeps its height during a story or a hold.
  if (hl::Rigidbody* body = rig.get()) HoldAfloat(*body, sailingHeight_);
  GameManager* manager = GameManager::Instance();
  if (hl::SpriteRenderer* bar = fillSprite.get(); bar && manager) {
    if (const hl::GameObject* camera = manager->mainCamera.get()) bar->transform().LookAt(camera->transform().position());
  }
  if ((manager && manager->IsShowStory) || StopMoving) return;
  // With the default 0.85 on a screen 2000 pixels high, a pointer above 1700 ends the frame here,
  // before firing and the arrival check as well.
  if (hl::Input::mousePosition().y > touchTopY * static_cast<float>(hl::Device::ScreenHeight())) return;

  const float dt = hl::Time::deltaTime();
  // A press that began on a button or a window is the interface's, not a course.
  if (!hl::UiPointer::Captured()) {
    if (hl::Input::GetMouseButtonDown(0)) {
      // The drag is measured from the point of the press, so pressing alone gives no heading.
      lastTouch = TouchedSeaPoint().value_or(hl::Vec3{0.f});
      if (hl::UiTweenPosition* wave = childWave.get()) wave->SetEnabled(false);
    }
    if (hl::Input::GetMouseButton(0)) Steer(TouchedSeaPoint().value_or(hl::Vec3{0.f}), dt);
    if (hl::Input::GetMouseButtonUp(0)) {
      // Steer moves the ship only while there is a heading, so after this the next press waits for
      // a drag.
      direction = hl::Vec3{0.f};
      increaseSpeed += (0.f - increaseSpeed) * std::clamp(8.f * dt, 0.f, 1.f);
      if (hl::Rigidbody* body = rig.get()) body->SetVelocity(hl::Vec3{0.f});
      if (hl::UiTweenPosition* wave = childWave.get()) wave->SetEnabled(true);
    }
  }

  AutoFire();
  CheckIslandArrival();
}

void PlayerBoat::Steer(hl::Vec3 seaPoint, float dt) {
  const hl::Vec3 delta = seaPoint - lastTouch;
  const hl::Vec3 flat{delta.x, 0.f, delta.z};
  // A change straight up or down gives no heading: keep the last one.
  if (glm::length(delta) > 0.01f && glm::length(flat) > 1e-6f) direction = glm::normalize(flat);

  if (direction != hl::Vec3{0.f}) {
    // Speed closes a share of the gap to playerSpeed each frame: with dt 0.05 the share is 0.4, so
    // from 0 it goes to 2.8, then 4.48 of 7. The clamp stops a long frame from overshooting.
    increaseSpeed += (playerSpeed - increaseSpeed) * std::clamp(8.f * dt, 0.f, 1.f);
    rigSmoothPosition += direction * dt * increaseSpeed;
    const Bounds bounds = CurrentBounds();
    // Only the target is clamped. In the first zone a rigSmoothPosition.z of -40 still gives a
    // target of -48, and the ship leaves the edge only once steering has brought the value back
    // below that.
    const hl::Vec3 target{std::clamp(rigSmoothPosition.x, bounds.minX, bounds.maxX), rigSmoothPosition.y,
                          std::clamp(rigSmoothPosition.z, bounds.minZ, bounds.maxZ)};
    // At dt 0.05 the body covers half the remaining distance; from 0.1 upwards it lands on the
    // target and not beyond it.
    const float follow = std::min(1.f, 10.f * dt);
    const hl::Vec3 body = position();
    const hl::Vec3 moved = body + (target - body) * follow;
    if (hl::Rigidbody* r = rig.get()) {
      r->SetPosition(moved);
    } else {
      transform().SetPosition(moved);
    }
    if (hl::GameObject* model = child.get()) {
      const hl::Vec3 f = model->transform().forward();
      const hl::Vec3 turned = f + (direction - f) * follow;
      // Halfway between two opposite headings the blend is zero and has no direction, so the model
      // keeps its facing for that frame.
      if (glm::length(turned) > 1e-6f) model->transform().SetForward(turned);
    }
  }
  if (hl::GameObject* wake = waveParticle.get()) {
    wake->transform().SetPosition(position() - hl::Vec3{0.f, 1.f, 0.f});
    if (direction != hl::Vec3{0.f}) wake->transform().SetForward(direction);
  }
  // Moves the reference on, so the next delta covers one frame's drag and not the whole drag since
  // the press.
  lastTouch = seaPoint;
}

void PlayerBoat::AutoFire() {
  for (hl::Collider* collider : hl::Physics::OverlapSphere(position(), kFireReach)) {
    // Several ships may be in reach, but the first Attack sets isAttacking and the rest return at
    // once, so one volley goes to one target.
    if (collider && collider->CompareTag(TagName::ENEMY_BOAT)) Attack(collider->transform().position());
  }
}

void PlayerBoat::CheckIslandArrival() {
  // Once the island has been cleared, sailing up to it no longer starts the landing story.
  if (UserData::IsClearFirstIsland() != 0) return;
  const hl::GameObject* island = island1.get();
  if (!island || !island->activeInHierarchy()) return;
  if (glm::distance(position(), island->transform().position()) >= kLandingReach) return;
  if (GameManager* manager = GameManager::Instance()) {
    manager->ShowStory(StoryType::FirstIsland, 0.f);
    manager->SwitchToIslandMode();
  }
}

void PlayerBoat::SetBar(float fill) {
  if (hl::SpriteRenderer* bar = fillSprite.get()) bar->material().SetFloat("_Cutoff", fill);
}

void PlayerBoat::Attack(hl::Vec3 targetPos) {
  if (isAttacking) return;
  isAttacking = true;

  const int rockets = hl::Random::Range(1, 5);
  for (int i = 0; i < rockets; ++i) {
    hl::GameObject* rocket = rocketBase ? hl::Instantiate(rocketBase.get()) : nullptr;
    // Drawn for each rocket, so a volley scatters up to 1.5 units around the target on x and z.
    const float a = hl::Random::Range(-1.5f, 1.5f);
    const float b = hl::Random::Range(-1.5f, 1.5f);
    const int height = hl::Random::Range(1, 6);
    const float flight = hl::Random::Range(1.f, 2.f);
    if (rocket) {
      // Placed before it is switched on, so the copy does not become active at the template's
      // position.
      rocket->transform().SetPosition(position());
      rocket->SetActive(true);
      hl::Tween::Jump(rocket->transform(), {targetPos.x + a, targetPos.y, targetPos.z + b},
                      static_cast<float>(height), 1, flight)
          .SetDelay(0.5f * static_cast<float>(i));
      // Counted from now, not from the start delay: late rockets may never arrive.
      hl::Destroy(rocket, flight);
    }
    // Paid for each round of the loop, even when no rocket could be made: a volley of four takes
    // HP from 100 to 96 and the bar to 0.96.
    HP -= 1;
    SetBar(static_cast<float>(HP) / static_cast<float>(kFullHP));
  }
  PlaySE(hl::Random::Range(0, 100) > 50 ? "etfx_shoot_rocket02" : "etfx_shoot_rocket");

  const float reload = hl::Random::Range(1.f, 1.5f);
  // This also ends a pending timer that would clear StopMoving. Update does not reach AutoFire
  // while StopMoving is set, so a new caller of Attack must respect that too. The reload timer has
  // to start after this line.
  StopAllRoutines();
  StartRoutine(DelayExtension::DelayMethod(*this, reload, [this] { isAttacking = false; }));
}

void PlayerBoat::FixMovingFastAfterUnlock() {
  direction = hl::Vec3{0.f};
  if (hl::Rigidbody* body = rig.get()) body->SetVelocity(hl::Vec3{0.f});
  increaseSpeed = 0.f;
  // The finger may have moved since the last frame; starting from its present point keeps that
  // distance out of the next heading. If the ray finds no sea, the old point stays.
  if (const auto sea = TouchedSeaPoint()) lastTouch = *sea;
  // Drops what steering built up behind the lock: with the value at -40 and the ship held at -48,
  // the wider zone would otherwise pull it 8 units forward.
  rigSmoothPosition = position();
  StopMoving = true;
  StartRoutine(DelayExtension::DelayMethod(*this, kStopAfterUnlock, [this] { StopMoving = false; }));
}

}  // namespace game
