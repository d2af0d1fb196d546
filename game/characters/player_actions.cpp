/*
 * Chooses what the hero does on land and carries it out state by state. In Stand or Run,
 * SelectTarget searches around him and sets a state, with a focus where one is needed; the handler
 * for that state acts from the next frame on, until it or a timed routine returns him to Stand or
 * Run. The delayed steps are routines of the hero, so Die cancels them, and ResetMe has to clear
 * isAnimPlaying and isFishing in their place.
 */
#include <algorithm>

#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/tween/tween.h"
#include "game/audio/custom_vibration.h"
#include "game/audio/se_manager.h"
#include "game/characters/player.h"
#include "game/combat/enemy.h"
#include "game/foundation/audio_name.h"
#include "game/foundation/conveniences.h"
#include "game/foundation/delay_extension.h"
#include "game/foundation/tag_name.h"
#include "game/inventory/bag_link.h"
#include "game/resources/animal_link.h"
#include "game/resources/the_apple_tree.h"
#include "game/resources/the_stone.h"
#include "game/resources/the_tree.h"
#include "game/resources/the_tree_for_wood.h"

namespace game {
namespace {

constexpr const char* kFish = "Prefabs/ThanhPham/Clownfish";
constexpr const char* kSwing = "thuhoachtraicay";

void PlaySE(std::string_view name) {
  if (SEManager* se = SEManager::Instance()) se->PlaySE(name, 0.f, 1.f, 1.f);
}

// The unit vector from `from` to `to`, or nothing when they coincide.
bool UnitTowards(hl::Vec3 from, hl::Vec3 to, hl::Vec3& unit) {
  const hl::Vec3 d = to - from;
  if (glm::length(d) < 1e-6f) return false;
  unit = glm::normalize(d);
  return true;
}

}  // namespace

bool Player::RunStateHandler() {
  // The state is read once per call, so a target picked by SelectTarget is first acted on in the
  // next frame.
  switch (_myState) {
    case State::Stand:
    case State::Run:
      SelectTarget();
      return true;
    case State::AttackEnemy:
      return AttackEnemyHandler();
    case State::ThuHoachTraiCay:
      ThuHoachTraiCayHandler();
      return true;
    case State::ThuHoachThit:
      ThuHoachThitHandler();
      return true;
    case State::ThuHoachTao:
    case State::ChatCay:
    case State::KhaiThacKhoangSan:
      CountedNodeHandler();
      return true;
    case State::CauCa:
      CauCaHandler();
      return true;
    case State::NauAn:
      NauAnHandler();
      return true;
    default:
      return true;
  }
}

void Player::TurnModelTowards(hl::Vec3 point) {
  hl::GameObject* model = Model();
  hl::Vec3 unit;
  if (model && UnitTowards(transform().position(), point, unit)) model->transform().SetForward(unit);
}

void Player::FireSwing() {
  // Goes round SetAnim, which would drop a second swing in a row because the name has not changed.
  // lastAnim is still set, so the idle or run that follows counts as a change and is sent.
  if (hl::Animator* a = animator.get()) a->SetTrigger(kSwing);
  lastAnim = kSwing;
}

void Player::StandAfter(float seconds) {
  // Being a routine of the hero, this is cancelled by Die and cannot stand him up in the middle of
  // a fall.
  StartRoutine(DelayExtension::DelayMethod(*this, seconds, [this] { _myState = State::Stand; }));
}

bool Player::AttackEnemyHandler() {
  Enemy* enemy = focusEnemy.get();
  // Also the way out after a kill: the deadly blow below empties focusEnemy, and the next frame
  // ends the fight here.
  if (!enemy) {
    isAttacking = false;
    _myState = State::Stand;
    return false;
  }
  const float reach = enemy->IsBOSS ? kBossReach : kReach;
  const hl::Vec3 here = transform().position();
  const hl::Vec3 there = enemy->transform().position();
  // Walking away breaks off the fight; from Run, SelectTarget looks for something new in the next
  // frame.
  if (glm::distance(here, there) > reach) {
    focusEnemy.Reset();
    isAttacking = false;
    _myState = State::Run;
    return true;
  }
  isAttacking = true;
  hl::Vec3 unit;
  if (hl::GameObject* model = Model(); model && UnitTowards(here, there, unit)) {
    const hl::Vec3 f = model->transform().forward();
    // Turns part of the way each frame, a fifth at 0.02 seconds. Facing (0, 0, 1) with the enemy
    // at (0, 0, -1), a share of one half sums to zero, which is why the length is checked before
    // use.
    const hl::Vec3 turned = f + (unit - f) * std::min(1.f, 10.f * hl::Time::deltaTime());
    if (glm::length(turned) > 1e-6f) model->transform().SetForward(turned);
    // Keeps only the turn about the vertical, so an enemy standing higher or lower does not tilt
    // the model.
    PlacementExtension::SetLocalEulerAngles(*model, 0.f, model->transform().localEulerAngles().y, 0.f);
  }
  SetAnim("attack");
  // Blows follow the global frame count, one in 30 frames: two a second at 60 frames, one at 30.
  // After closing in, the first may take up to 29 frames to come.
  if (hl::Time::frameCount() % 30 == 0) {
    PlaySE(AudioName::SE_ATTACK);
    enemy->AttackedByPlayerAndFriend(AttackPower);
    if (enemy->enemyState == Enemy::EState::Die) focusEnemy.Reset();
    CustomVibration::Do(EVibrationType::VibrateSuperLight_Peek, false);
  }
  return true;
}

void Player::ThuHoachThitHandler() {
  hl::GameObject* animal = theChickenFocus.get();
  AnimalLink* link = animal ? animal->GetComponent<AnimalLink>() : nullptr;
  if (!link) return;
  link->SetIsPlayerFocus(true);
  PlayAnimThuHoach(link->position());
  link->ShowAttackedEffect(true);
  // One blow per animal: until the swing's routine stands him up, later frames find no focus here
  // and return.
  theChickenFocus.Reset();
}

void Player::PlayAnimThuHoach(hl::Vec3 targetPosition) {
  // A request during a running swing is ignored, so two routines never compete over the state.
  if (isAnimPlaying) return;
  isAnimPlaying = true;
  TurnModelTowards(targetPosition);
  FireSwing();
  StartRoutine(DelayExtension::DelayMethod(*this, 1.f, [this] {
    isAnimPlaying = false;
    _myState = State::Stand;
  }));
}

void Player::CauCaHandler() {
  bool found = false;
  for (hl::Collider* c : hl::Physics::OverlapSphere(transform().position(), kReach)) {
    if (!c || !c->CompareTag(TagName::FISHING_ZONE)) continue;
    found = true;
    // The search repeats every frame to see whether he is still in the zone; isFishing keeps it
    // from starting another cast.
    if (isFishing) continue;
    isFishing = true;
    if (hl::GameObject* rod = fishingModel.get()) rod->SetActive(true);
    SetAnim("fishing_start");
    // The cast is a timetable counted from this frame: sounds at 0.4 and 0.8 seconds, the catch at
    // 3, the rod put away at 4. At 6 isFishing clears, and if he is still fishing in the zone the
    // next cast begins.
    StartRoutine(DelayExtension::DelayMethod(*this, 0.4f, [] { PlaySE(AudioName::SE_FISHING_2); }));
    StartRoutine(DelayExtension::DelayMethod(*this, 0.8f, [] { PlaySE(AudioName::SE_FISHING_1); }));
    StartRoutine(DelayExtension::DelayMethod(*this, 3.f, [this] { Catch(); }));
    if (fishingModel) {
      StartRoutine(DelayExtension::DelayMethod(*this, 4.f, [this] {
        if (hl::GameObject* rod = fishingModel.get()) rod->SetActive(false);
      }));
    }
    StartRoutine(DelayExtension::DelayMethod(*this, 6.f, [this] { isFishing = false; }));
  }
  if (!found) {
    if (hl::GameObject* rod = fishingModel.get()) rod->SetActive(false);
    _myState = State::Run;
  }
}

void Player::Catch() {
  SetAnim("fishing_end");
  PlaySE(AudioName::SE_FISHING_3);
  const hl::Vec3 here = transform().position();
  const float a = hl::Random::Range(-1.f, 1.f);
  // The fish appears up to one unit to either side and five units along negative z in world axes,
  // whichever way the hero faces.
  hl::GameObject* fish = hl::Instantiate(hl::Resources::Load(kFish), here + hl::Vec3{a, 0.f, -5.f},
                                         hl::Quat{1.f, 0.f, 0.f, 0.f});
  if (!fish) return;
  const float b = hl::Random::Range(-1.f, 1.f);
  const float c = hl::Random::Range(-1.f, 1.f);
  const int jumps = hl::Random::Range(1, 3);
  const float duration = hl::Random::Range(0.5f, 0.7f);
  hl::Tween::Jump(fish->transform(), fish->transform().position() + hl::Vec3{b, 0.f, c}, 1.f, jumps, duration);
}

void Player::NauAnHandler() {
  SetAnim(glm::length(direction) > 0.1f ? "run" : "idle");
  // He stays in this state within 2.5 units of a fire, while SelectTarget enters it at 1.5. The
  // gap keeps small steps at the edge from leaving and re-entering, which would open the bag
  // again.
  for (hl::Collider* c : hl::Physics::OverlapSphere(transform().position(), kFirePlaceReach)) {
    if (c && c->CompareTag(TagName::FIRE_PLACE)) return;
  }
  _myState = State::Run;
}

void Player::SelectTarget() {
  SetAnim(glm::length(direction) > 0.1f ? "run" : "idle");
  // Nothing is ranked by distance or kind: the first usable collider in the order the search
  // returns them decides.
  for (hl::Collider* c : hl::Physics::OverlapSphere(transform().position(), kReach)) {
    if (!c) continue;
    hl::GameObject& object = c->gameObject();
    if (c->CompareTag(TagName::ENEMY)) {
      focusEnemy = object.GetComponent<Enemy>();
      _myState = State::AttackEnemy;
      return;
    }
    if (c->CompareTag(TagName::THE_TREE)) {
      if (TheTree* plant = object.GetComponent<TheTree>(); plant && !plant->isWaiting) {
        theTreeFocus = &object;
        _myState = State::ThuHoachTraiCay;
        return;
      }
      continue;
    }
    if (c->CompareTag(TagName::THE_APPLE_TREE)) {
      // A tree hit three times can still be chosen, one hit four times is passed over; for stones
      // the last usable count is 2.
      if (TheAppleTree* tree = object.GetComponent<TheAppleTree>(); tree && tree->CountAttack <= 3) {
        _myState = State::ThuHoachTao;
        return;
      }
      continue;
    }
    if (c->CompareTag(TagName::STONE)) {
      if (TheStone* stone = object.GetComponent<TheStone>(); stone && stone->CountAttack <= 2) {
        _myState = State::KhaiThacKhoangSan;
        return;
      }
      continue;
    }
    if (c->CompareTag(TagName::TREE)) {
      if (TheTreeForWood* tree = object.GetComponent<TheTreeForWood>(); tree && tree->CountAttack <= 3) {
        _myState = State::ChatCay;
        return;
      }
      continue;
    }
    if (c->CompareTag(TagName::ANIMAL)) {
      if (AnimalLink* animal = object.GetComponent<AnimalLink>(); animal && !animal->wasDie()) {
        theChickenFocus = &object;
        _myState = State::ThuHoachThit;
      }
      return;
    }
    if (c->CompareTag(TagName::FISHING_ZONE)) {
      _myState = State::CauCa;
      return;
    }
    if (c->CompareTag(TagName::FIRE_PLACE)) {
      // Set before the bag opens, because an open bag stops Update early; NauAnHandler first runs
      // once it is closed.
      _myState = State::NauAn;
      if (hl::GameObject* bag = bagManager.get(); bag && !bag->activeSelf()) {
        SetAnim("idle");
        bag->SetActive(true);
        if (auto* link = bag->GetComponent<BagLink>()) link->FirePlaceShowBag();
      }
      return;
    }
  }
}

}  // namespace game
