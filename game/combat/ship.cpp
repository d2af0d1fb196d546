/*
 * Sails the hero's ship after the finger, keeps her inside the opened waters and off other hulls,
 * and fires by itself at enemy ships in reach. Steering moves a target, rigSmoothPosition, ahead
 * of the body, which eases after it; lead_ carries the gap between them from one frame to the
 * next. Update therefore has a fixed order: rebuild the target from the body, sail, push clear of
 * hulls, then store the gap. Firing and the landing check sit inside Sail, so a story, StopMoving
 * or a pointer too high on the screen holds them back as well.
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
#include "game/audio/se_manager.h"
#include "game/combat/afloat.h"
#include "game/combat/enemy_ship.h"
#include "game/combat/hull.h"
#include "game/flow/game_manager.h"
#include "game/foundation/audio_name.h"
#include "game/foundation/delay_extension.h"
#include "game/foundation/scene_references.h"
#include "game/foundation/story_type.h"
#include "game/foundation/tag_name.h"
#include "game/foundation/user_data.h"

namespace game {
namespace {

constexpr float kStopAfterUnlock = 0.2f;

void PlaySE(std::string_view name) {
  if (SEManager* se = SEManager::Instance()) se->PlaySE(name, 0.f, 1.f, 1.f);
}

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

hl::Vec3 PlayerBoat::position() const {
  const hl::Rigidbody* body = rig.get();
  return body ? body->position() : transform().position();
}

// The first lock wins while it is active, whatever the second one does. A lock that is missing
// counts as opened, so without both she has the open sea.
PlayerBoat::Bounds PlayerBoat::CurrentBounds() const {
  if (Active(seaLock0)) return kFirstZone;
  if (Active(seaLock1)) return kSecondZone;
  return kOpenSea;
}

void PlayerBoat::Start() {
  LogMissingReferences(*this, {{"myCamera", bool(myCamera)}, {"child", bool(child)}, {"childWave", bool(childWave)},
                               {"rig", bool(rig)}, {"rocketBase", bool(rocketBase)}, {"island1", bool(island1)},
                               {"seaLock0", bool(seaLock0)}, {"seaLock1", bool(seaLock1)},
                               {"fillSprite", bool(fillSprite)}, {"waveParticle", bool(waveParticle)}});
  rigSmoothPosition = position();
  // Read once here and held from then on by HoldAfloat in Update, so the height at which she is
  // placed in the scene is the one she sails at.
  sailingHeight_ = rigSmoothPosition.y;
}

std::optional<hl::Vec3> PlayerBoat::TouchedSeaPoint(hl::Vec3 screen) const {
  const hl::Camera* camera = myCamera.get();
  if (!camera) return std::nullopt;
  std::optional<hl::Vec3> point;
  const hl::Ray ray = camera->ScreenPointToRay(screen);
  // Goes through all hits instead of stopping at the first, so something standing in front of the
  // water does not hide it. If several hits carry the ground tag, the last in the list is used.
  for (const hl::RaycastHit& hit : hl::Physics::RaycastAll(ray, hl::Physics::kInfinity, hl::Physics::kAllLayers)) {
    if (hit.collider && hit.collider->CompareTag(TagName::GROUND)) point = hit.point;
  }
  return point;
}

void PlayerBoat::ClampToBounds(hl::Vec3& point) const {
  const Bounds bounds = CurrentBounds();
  point.x = std::clamp(point.x, bounds.minX, bounds.maxX);
  point.z = std::clamp(point.z, bounds.minZ, bounds.maxZ);
}

void PlayerBoat::Update() {
  if (hl::Rigidbody* body = rig.get()) HoldAfloat(*body, sailingHeight_);
  // Whatever moved her since the last frame (a current, the physics of her body) moved the
  // steering target with her: it moves her for good.
  rigSmoothPosition = position() + lead_;
  // The body may have been carried towards an edge since the last frame, which can leave the
  // target beyond it.
  ClampToBounds(rigSmoothPosition);
  GameManager* manager = GameManager::Instance();
  if (hl::SpriteRenderer* bar = fillSprite.get(); bar && manager) {
    if (const hl::GameObject* camera = manager->mainCamera.get()) bar->transform().LookAt(camera->transform().position());
  }
  ShowReload();
  Sail();
  // Must follow Sail, which may have just steered her into another ship, and precede the storing
  // of the gap below.
  KeepClearOfHulls();
  // With the finger up the target rests on the ship: the next press starts from where she is.
  if (!hl::Input::GetMouseButton(0) || hl::UiPointer::Captured()) rigSmoothPosition = position();
  lead_ = rigSmoothPosition - position();
}

void PlayerBoat::Sail() {
  GameManager* manager = GameManager::Instance();
  if ((manager && manager->IsShowStory) || StopMoving) return;
  const hl::Vec3 pointer = hl::Input::mousePosition();
  // touchTopY is a share of the screen height: at 0.8 on a screen 1000 high, a pointer above 800
  // is ignored.
  if (pointer.y > touchTopY * static_cast<float>(hl::Device::ScreenHeight())) return;

  const float dt = hl::Time::deltaTime();
  // A press that began on a button or a window is the interface's, not a course.
  if (!hl::UiPointer::Captured()) {
    if (hl::Input::GetMouseButtonDown(0)) {
      lastTouch = TouchedSeaPoint(pointer).value_or(hl::Vec3{0.f});
      // The press frame goes on into Steer, which compares the pointer with this point. Setting it
      // here makes that first drag zero, so she does not lurch from where the last press ended.
      lastScreen_ = pointer;
      if (hl::UiTweenPosition* wave = childWave.get()) wave->SetEnabled(false);
    }
    if (hl::Input::GetMouseButton(0)) Steer(dt);
    if (hl::Input::GetMouseButtonUp(0)) {
      direction = hl::Vec3{0.f};
      // Runs once per release, so it takes off just part of the speed: with a frame of 0.02 s, 16
      // percent. The next press builds up from what is left.
      increaseSpeed += (0.f - increaseSpeed) * std::clamp(8.f * dt, 0.f, 1.f);
      if (hl::Rigidbody* body = rig.get()) body->SetVelocity(hl::Vec3{0.f});
      if (hl::UiTweenPosition* wave = childWave.get()) wave->SetEnabled(true);
    }
  }

  // Outside the pointer check, so she also fires with no finger down or while the interface holds
  // the press.
  AutoFire();
  CheckIslandArrival();
}

void PlayerBoat::Steer(float dt) {
  const hl::Vec3 pointer = hl::Input::mousePosition();
  const std::optional<hl::Vec3> now = TouchedSeaPoint(pointer);
  // Last frame's finger point, over the water as the camera shows it now: the camera still
  // gliding after the ship moves the water under a still finger, and that is no drag. Off the
  // water the finger gives no heading and the ship keeps hers.
  const std::optional<hl::Vec3> before = TouchedSeaPoint(lastScreen_);
  if (now && before) {
    const hl::Vec3 delta = *now - *before;
    const hl::Vec3 flat{delta.x, 0.f, delta.z};
    // A change straight up or down gives no heading: keep the last one.
    if (glm::length(delta) > 0.01f && glm::length(flat) > 1e-6f) direction = glm::normalize(flat);
  }

  // The heading outlasts the drag, so a finger held still keeps her sailing the way it last moved.
  if (direction != hl::Vec3{0.f}) {
    increaseSpeed += (playerSpeed - increaseSpeed) * std::clamp(8.f * dt, 0.f, 1.f);
    rigSmoothPosition += direction * dt * increaseSpeed;
    ClampToBounds(rigSmoothPosition);
    // The body covers this share of the gap each frame. At a speed of 5 with frames of 0.02 s, the
    // gap settles at about 0.4; the cap keeps a long frame from overshooting the target.
    const float follow = std::min(1.f, 10.f * dt);
    const hl::Vec3 body = position();
    const hl::Vec3 moved = body + (rigSmoothPosition - body) * follow;
    if (hl::Rigidbody* r = rig.get()) {
      r->SetPosition(moved);
    } else {
      transform().SetPosition(moved);
    }
    // The heading lives on the child model and the ship's own object is not turned, which is why
    // KeepClearOfHulls asks the model for its forward.
    if (hl::GameObject* model = child.get()) {
      hl::Vec3 f = model->transform().forward();
      // Turned right about, she swings round to one side instead of shrinking on the spot.
      if (glm::dot(f, direction) < -0.99f) f += glm::cross(f, hl::Vec3{0.f, 1.f, 0.f}) * 0.2f;
      const hl::Vec3 turned = f + (direction - f) * follow;
      if (glm::length(turned) > 1e-6f) model->transform().SetForward(turned);
    }
  }
  if (hl::GameObject* wake = waveParticle.get()) {
    wake->transform().SetPosition(position() - hl::Vec3{0.f, 1.f, 0.f});
    if (direction != hl::Vec3{0.f}) wake->transform().SetForward(direction);
  }
  if (now) lastTouch = *now;
  // Kept even when the finger is off the water, since the next frame projects it again through the
  // camera as it stands then.
  lastScreen_ = pointer;
}

void PlayerBoat::MoveBy(hl::Vec3 offset) {
  if (hl::Rigidbody* body = rig.get()) {
    body->SetPosition(body->position() + offset);
  } else {
    transform().SetPosition(transform().position() + offset);
  }
  // The target shifts by the same amount as the ship, so a push leaves the gap unchanged and she
  // is not drawn straight back into the hull.
  rigSmoothPosition += offset;
}

// Takes the ships in reach one after another. The sphere is a rough first choice; whether hulls
// really overlap is for PushOut to say. Without an enabled box collider of her own, nothing is
// tested.
void PlayerBoat::KeepClearOfHulls() {
  const hl::GameObject* model = child.get();
  const hl::Vec3 heading = model ? model->transform().forward() : transform().forward();
  std::optional<Hull> mine = HullOf(gameObject(), heading);
  if (!mine) return;
  for (hl::Collider* collider : hl::Physics::OverlapSphere(position(), kHullReach)) {
    if (!collider) continue;
    const hl::GameObject& other = collider->gameObject();
    const EnemyBoat* enemy = other.GetComponent<EnemyBoat>();
    // A wreck going down is no longer in the way.
    if (!enemy || enemy->wasDie || !other.activeInHierarchy()) continue;
    const hl::GameObject* theirModel = enemy->child.get();
    const std::optional<Hull> theirs =
        HullOf(other, theirModel ? theirModel->transform().forward() : other.transform().forward());
    const std::optional<hl::Vec2> push = theirs ? PushOut(*mine, *theirs) : std::nullopt;
    if (!push) continue;
    MoveBy({push->x, 0.f, push->y});
    // A current pressing her against the hull presses no further.
    if (hl::Rigidbody* body = rig.get()) {
      // Has a length to divide by, because PushOut returns a value for a real overlap alone.
      const hl::Vec2 away = glm::normalize(*push);
      hl::Vec3 velocity = body->velocity();
      const float into = velocity.x * away.x + velocity.z * away.y;
      // Removes just the part of the velocity that points into the hull, so she can still slide
      // along it: with away at (1, 0), a velocity of -3 in x and 2 in z becomes 0 and 2.
      if (into < 0.f) body->SetVelocity(velocity - hl::Vec3{away.x, 0.f, away.y} * into);
    }
    // She has moved, so the next ship must be measured against her new place.
    mine = HullOf(gameObject(), heading);
  }
}

// The bar shows readiness to fire, not hit points: 0.3 s into a reload of 1.2 s it stands at 0.25.
// The test for a positive reload_ also guards the division.
void PlayerBoat::ShowReload() {
  if (!isAttacking || reload_ <= 0.f) {
    SetBar(1.f);
    return;
  }
  SetBar(std::clamp(static_cast<float>((hl::Time::time() - reloadFrom_) / reload_), 0.f, 1.f));
}

void PlayerBoat::AutoFire() {
  for (hl::Collider* collider : hl::Physics::OverlapSphere(position(), kFireReach)) {
    // Called for each enemy ship in reach, but the first call sets isAttacking and the others
    // return at once, so one ship gets the whole salvo.
    if (collider && collider->CompareTag(TagName::ENEMY_BOAT)) Attack(collider->transform().position());
  }
}

void PlayerBoat::CheckIslandArrival() {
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

  // Gives 1 to 4 rockets.
  const int rockets = hl::Random::Range(1, 5);
  for (int i = 0; i < rockets; ++i) {
    hl::GameObject* rocket = rocketBase ? hl::Instantiate(rocketBase.get()) : nullptr;
    const float a = hl::Random::Range(-1.5f, 1.5f);
    const float b = hl::Random::Range(-1.5f, 1.5f);
    const int height = hl::Random::Range(1, 6);
    const float flight = hl::Random::Range(1.f, 2.f);
    if (rocket) {
      // Placed before it is switched on, so it does not show or touch anything at the spot where
      // the base rocket lies.
      rocket->transform().SetPosition(position());
      rocket->SetActive(true);
      // Aims at the place the target had when the salvo began, up to 1.5 to either side in x and
      // z; each further rocket leaves half a second later.
      hl::Tween::Jump(rocket->transform(), {targetPos.x + a, targetPos.y, targetPos.z + b},
                      static_cast<float>(height), 1, flight)
          .SetDelay(0.5f * static_cast<float>(i));
      // Counted from now, not from the start delay: late rockets may never arrive.
      hl::Destroy(rocket, flight);
    }
    HP -= 1;
  }
  PlaySE(hl::Random::Range(0, 100) > 50 ? AudioName::ETFX_SHOOT_ROCKET02 : AudioName::ETFX_SHOOT_ROCKET);

  const float reload = hl::Random::Range(1.f, 1.5f);
  reloadFrom_ = hl::Time::time();
  reload_ = reload;
  SetBar(0.f);
  // Leaves a single reload timer able to clear isAttacking. On the way through Sail this cannot
  // cut off the timer that clears StopMoving, as Sail returns early while that flag is set.
  StopAllRoutines();
  StartRoutine(DelayExtension::DelayMethod(*this, reload, [this] { isAttacking = false; }));
}

// Takes away everything that would carry her on: heading, velocity, built-up speed and the gap to
// the target. The gap has to be cleared too, because Update rebuilds the target from it. The
// finger's place is read afresh so that the next Steer sees no drag from before the stop.
void PlayerBoat::FixMovingFastAfterUnlock() {
  direction = hl::Vec3{0.f};
  if (hl::Rigidbody* body = rig.get()) body->SetVelocity(hl::Vec3{0.f});
  increaseSpeed = 0.f;
  if (const auto sea = TouchedSeaPoint(hl::Input::mousePosition())) lastTouch = *sea;
  lastScreen_ = hl::Input::mousePosition();
  rigSmoothPosition = position();
  lead_ = hl::Vec3{0.f};
  StopMoving = true;
  StartRoutine(DelayExtension::DelayMethod(*this, kStopAfterUnlock, [this] { StopMoving = false; }));
}

}  // namespace game
