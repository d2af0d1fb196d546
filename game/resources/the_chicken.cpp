/*
 * Runs the life of a farm animal: wander, die, drop meat, return. Update walks the body towards
 * nextMove and picks a new target near firstPoint on arrival. ShowAttackedEffect sets wasDie_,
 * which stops the walking and refuses further requests, and starts DelayKill. That routine carries
 * out the death, waits, and resets the state so that Update takes over again.
 */
#include "game/foundation/audio_name.h"
#include "game/resources/the_chicken.h"

#include <algorithm>

#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "game/audio/custom_vibration.h"
#include "game/audio/se_manager.h"
#include "game/foundation/tag_name.h"

namespace game {
namespace {

constexpr const char* kAttackEffect = "Prefabs/AttackEffect";
constexpr const char* kPork = "Prefabs/ThanhPham/Pork";
constexpr const char* kChickenMeat = "Prefabs/ThanhPham/ChickenMeat";

}  // namespace

void TheChicken::Fields(hl::FieldVisitor& f) {
  Component::Fields(f);
  f.Field("animator", animator);
  f.Field("rig", rig);
  f.Field("wasDie", wasDie_);
  f.Field("nextMove", nextMove);
  f.Field("firstPoint", firstPoint);
  f.Field("idleRadius", idleRadius);
  f.Field("IsPig", IsPig);
  f.Field("IsPlayerFocus", IsPlayerFocus);
  f.Field("IsEdwardFocus", IsEdwardFocus);
  f.Field("lastAnim", lastAnim);
}

void TheChicken::SetAnim(const std::string& anim) {
  lastAnim = anim;
  if (hl::Animator* a = animator.get()) a->SetTrigger(anim);
}

void TheChicken::Start() {
  SetAnim("Walk");
  firstPoint = transform().position();
  // A target equal to the current position counts as reached, so the first Update picks a real
  // one.
  nextMove = firstPoint;
}

void TheChicken::PickNextMove() {
  const float a = hl::Random::Range(-idleRadius, idleRadius);
  const float b = hl::Random::Range(-idleRadius, idleRadius);
  // The offset is from home, not from the current spot, so the targets cannot drift away. They
  // fill a square: radius 3 allows up to 3 units along each axis.
  nextMove = firstPoint + hl::Vec3{a, 0.f, b};
}

void TheChicken::Update() {
  if (wasDie_) return;
  const hl::Vec3 here = transform().position();
  if (glm::distance(here, nextMove) < kArrived) PickNextMove();
  const hl::Vec3 d = nextMove - here;
  // Normalizing a zero vector would give NaN and spoil the body's position.
  if (glm::length(d) < 1e-6f) return;
  const float dt = hl::Time::deltaTime();
  const hl::Vec3 step = glm::normalize(d) * dt * kWalkSpeed;
  if (hl::Rigidbody* body = rig.get()) body->MovePosition(body->position() + step);
  if (hl::Animator* a = animator.get()) {
    hl::Transform& model = a->transform();
    const hl::Vec3 f = model.forward();
    // Moves the facing a share of the way to the target direction: dt 0.02 gives 0.2 of the way,
    // and from dt 0.1 on the clamp makes it a full turn.
    const hl::Vec3 turned = f + (d - f) * std::clamp(dt * 10.f, 0.f, 1.f);
    if (glm::length(turned) > 1e-6f) model.SetForward(turned);
  }
}

void TheChicken::ShowAttackedEffect(bool isPlayer) {
  if (wasDie_) return;
  // Set before the hit delay, so a second request during those 0.7 s is dropped and the meat falls
  // once.
  wasDie_ = true;
  StartRoutine(DelayKill(isPlayer));
}

hl::Routine TheChicken::DelayKill(bool isPlayer) {
  co_await hl::WaitForSeconds{kHitDelay};
  CustomVibration::Do(EVibrationType::VibrateLight_Pop, false);
  gameObject().SetTag(std::string(TagName::UNTAGGED));
  if (hl::GameObject* effect = hl::Instantiate(hl::Resources::Load(kAttackEffect))) {
    effect->transform().SetLocalScale(effect->transform().localScale() * 0.5f);
    effect->transform().SetPosition(transform().position());
  }
  if (isPlayer) {
    if (SEManager* se = SEManager::Instance()) se->PlaySE(IsPig ? AudioName::SE_PIG : AudioName::SE_0_CHICKEN, 0.f, 1.f, 1.f);
  }
  GenerateThit();
  if (hl::Rigidbody* body = rig.get()) body->SetIsKinematic(true);
  // Hides the model's object and leaves this component's own object alone, as the routine still
  // has to bring the animal back.
  if (hl::Animator* a = animator.get()) a->gameObject().SetActive(false);

  // The integer range leaves out its upper bound, hence the + 1 that lets 14 come up.
  co_await hl::WaitForSeconds{static_cast<float>(hl::Random::Range(kFewestSecondsAway, kMostSecondsAway + 1))};
  gameObject().SetTag(std::string(TagName::ANIMAL));
  // From here to the end nothing waits, so Update cannot run on a half-reset animal.
  wasDie_ = false;
  IsPlayerFocus = false;
  IsEdwardFocus = false;
  if (hl::Rigidbody* body = rig.get()) body->SetIsKinematic(false);
  if (hl::Animator* a = animator.get()) a->gameObject().SetActive(true);
  SetAnim("Walk");
  if (hl::Rigidbody* body = rig.get()) body->SetPosition(firstPoint);
  transform().SetPosition(firstPoint);
  // The old target dates from before the death, so a new one is drawn around home.
  PickNextMove();
}

void TheChicken::GenerateThit() {
  // A piece appears up to 1 unit from the animal on each axis and hops up to `spread` further:
  // pork lands within 3 units per axis, chicken within 2.
  const int pieces = IsPig ? 4 : 2;
  const float spread = IsPig ? 2.f : 1.f;
  const hl::Template& meat = hl::Resources::Load(IsPig ? kPork : kChickenMeat);
  const hl::Vec3 here = transform().position();
  for (int i = 0; i < pieces; ++i) {
    const float a = hl::Random::Range(-1.f, 1.f);
    const float b = hl::Random::Range(-1.f, 1.f);
    hl::GameObject* piece = hl::Instantiate(meat, here + hl::Vec3{a, 0.f, b}, hl::Quat{1.f, 0.f, 0.f, 0.f});
    if (!piece) continue;
    const float c = hl::Random::Range(-spread, spread);
    const float e = hl::Random::Range(-spread, spread);
    const int jumps = hl::Random::Range(1, 3);
    const float duration = hl::Random::Range(0.5f, 0.7f);
    hl::Tween::Jump(piece->transform(), piece->transform().position() + hl::Vec3{c, 0.f, e}, 1.f, jumps, duration)
        .SetSnapping(false);
  }
}

}  // namespace game
