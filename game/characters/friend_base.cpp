/*
 * Drives a companion as a state machine that Update runs from friendState. Idle looks for work,
 * the focus states move him to the hero or to the hero's side, Attack strikes what is in reach,
 * and the two harvest states walk to one plant or animal and swing once. Timed routines carry what
 * outlasts a frame: the end of a swing, the fall and the revival. StartUp must run first, because
 * it settles the model, subscribes to food and level events and applies the saved levels.
 * OnDestroy gives those subscriptions back.
 */
#include "game/characters/friend_base.h"

#include <algorithm>
#include <vector>

#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "game/characters/friend.h"
#include "game/characters/friend_elina.h"
#include "game/characters/player.h"
#include "game/combat/enemy.h"
#include "game/flow/game_manager.h"
#include "game/foundation/conveniences.h"
#include "game/foundation/delay_extension.h"
#include "game/foundation/tag_name.h"
#include "game/foundation/user_data.h"
#include "game/resources/the_apple_tree.h"
#include "game/resources/the_chicken.h"
#include "game/resources/the_stone.h"
#include "game/resources/the_tree.h"
#include "game/resources/the_tree_for_wood.h"

namespace game {
namespace {

constexpr hl::Vec3 kModelScale{5.f, 5.f, 5.f};
constexpr const char* kSwing = "thuhoachtraicay";

// A fallen hero counts as busy too, so companions near him go on to fight rather than harvest.
bool HeroBusy(Player::State state) {
  switch (state) {
    case Player::State::AttackEnemy:
    case Player::State::ThuHoachTao:
    case Player::State::ChatCay:
    case Player::State::KhaiThacKhoangSan:
    case Player::State::Die:
      return true;
    default:
      return false;
  }
}

// The counted nodes a companion strikes: apple trees and wood trees up to their fourth hit,
// rocks up to their third.
template <class Node>
Node* CountedNode(hl::Collider& collider, std::string_view tag, int most) {
  if (!collider.CompareTag(tag)) return nullptr;
  Node* node = collider.gameObject().GetComponent<Node>();
  // The limit is inclusive: with `most` at 3, a node whose count is 3 still takes a blow and one
  // at 4 is passed over.
  return node && node->CountAttack <= most ? node : nullptr;
}

// The limits must match those in Strike. If this accepted a node that Strike refuses, a companion
// would switch between Idle and Attack without landing a blow.
bool IsCountedNode(hl::Collider& c) {
  return CountedNode<TheAppleTree>(c, TagName::THE_APPLE_TREE, 3) || CountedNode<TheStone>(c, TagName::STONE, 2) ||
         CountedNode<TheTreeForWood>(c, TagName::TREE, 3);
}

// One blow on the collider when it is a living enemy or a counted node; false otherwise.
bool Strike(hl::Collider& c, float attackPower) {
  if (c.CompareTag(TagName::ENEMY)) {
    Enemy* enemy = c.gameObject().GetComponent<Enemy>();
    if (!enemy || enemy->enemyState == Enemy::EState::Die) return false;
    enemy->AttackedByPlayerAndFriend(attackPower);
    return true;
  }
  if (auto* apple = CountedNode<TheAppleTree>(c, TagName::THE_APPLE_TREE, 3)) {
    apple->ThuHoach(false);
    return true;
  }
  if (auto* stone = CountedNode<TheStone>(c, TagName::STONE, 2)) {
    stone->ThuHoach(false);
    return true;
  }
  if (auto* wood = CountedNode<TheTreeForWood>(c, TagName::TREE, 3)) {
    wood->ThuHoach(false);
    return true;
  }
  return false;
}

bool UnitTowards(hl::Vec3 from, hl::Vec3 to, hl::Vec3& unit) {
  const hl::Vec3 d = to - from;
  // Normalizing a zero vector gives NaN, so two points on one spot return false and leave `unit`
  // unwritten; callers must test the result before using it.
  if (glm::length(d) < 1e-6f) return false;
  unit = glm::normalize(d);
  return true;
}

}  // namespace

template <class Self>
void FriendBase<Self>::SharedFields(hl::FieldVisitor& f) {
  Base::Fields(f);
  f.Field("characterController", characterController);
  f.Field("animator", animator);
  f.Field("playerSpeed", playerSpeed);
  f.Field("increaseSpeed", increaseSpeed);
  f.Field("fillSprite", fillSprite);
  f.Field("DefaultHP", DefaultHP);
  f.Field("HP", HP);
  f.Field("AttackPower", AttackPower);
  f.Field("DefencePower", DefencePower);
  f.Field("healingEffectFriend", healingEffectFriend);
  f.Field("firstPoint", firstPoint);
  f.Field("friendState", friendState);
  f.Field("needFocusTargetNow", needFocusTargetNow);
  f.Field("theChickenFocus", theChickenFocus);
  f.Field("theTreeFocus", theTreeFocus);
  f.Field("lastAnim", lastAnim);
  f.Field("isAnimPlaying", isAnimPlaying);
}

template <class Self>
hl::GameObject* FriendBase<Self>::Model() const {
  hl::Animator* a = animator.get();
  return a ? &a->gameObject() : nullptr;
}

// The steps ask for their animation again on every frame; comparing with lastAnim means that the
// trigger is set only when the name changes.
template <class Self>
void FriendBase<Self>::SetAnim(std::string_view anim) {
  if (anim == lastAnim) return;
  lastAnim = std::string(anim);
  if (hl::Animator* a = animator.get()) a->SetTrigger(anim);
}

template <class Self>
void FriendBase<Self>::StartUp() {
  if (UserData::UseNewChara() == 1) {
    if (hl::GameObject* old = Model()) hl::Destroy(old);
    animator.Reset();
    if (hl::GameObject* model = hl::Instantiate(hl::Resources::Load(NewCharaModelPath()), &this->transform())) {
      model->transform().SetLocalPosition(hl::Vec3{0.f});
      model->transform().SetLocalScale(kModelScale);
      animator = model->GetComponentInChildren<hl::Animator>(true);
    }
  }
  if (!referencesNoted_) {
    referencesNoted_ = true;
    std::vector<SceneReference> references = {{"characterController", bool(characterController)},
                                              {"animator", bool(animator)},
                                              {"fillSprite", bool(fillSprite)},
                                              {"healingEffectFriend", bool(healingEffectFriend)}};
    OwnReferences(references);
    LogMissingReferences(*this, references);
  }
  SetAnim("idle");
  Subscribe();
  // The subscriptions only report later changes, so the saved levels are applied here by hand.
  UpdateAttackPowerLevel(AttackLevelNow());
  UpdateDefencePowerLevel(DefenceLevelNow());
  UpdateHPLevel(HPLevelNow());
}

template <class Self>
void FriendBase<Self>::Subscribe() {
  // Elina starts up at every activation; one eaten item must still heal her only once.
  if (subscribed_) return;
  subscribed_ = true;
  // The callbacks hold a handle instead of `this`, so one that fires after the companion is gone
  // finds null and does nothing.
  const hl::Handle<Self> self(static_cast<Self*>(this));
  if (GameManager* gm = GameManager::Instance()) {
    // The manager is remembered because foodToken_ belongs to its event; OnDestroy must remove the
    // token from that same manager, if it still exists.
    foodSource_ = gm;
    foodToken_ = gm->OnUseFood.Add([self](ItemType item) {
      if (Self* s = self.get()) s->UseFood(item);
    });
  }
  attackToken_ = AttackLevelEvent().Add([self](int level) {
    if (Self* s = self.get()) s->UpdateAttackPowerLevel(level);
  });
  hpToken_ = HPLevelEvent().Add([self](int level) {
    if (Self* s = self.get()) s->UpdateHPLevel(level);
  });
  defenceToken_ = DefenceLevelEvent().Add([self](int level) {
    if (Self* s = self.get()) s->UpdateDefencePowerLevel(level);
  });
}

template <class Self>
void FriendBase<Self>::OnDestroy() {
  // Elina can be destroyed without ever having started up, and then the tokens were never issued.
  if (!subscribed_) return;
  AttackLevelEvent().Remove(attackToken_);
  HPLevelEvent().Remove(hpToken_);
  DefenceLevelEvent().Remove(defenceToken_);
  if (GameManager* gm = foodSource_.get()) gm->OnUseFood.Remove(foodToken_);
}

// --- Per frame ---

template <class Self>
void FriendBase<Self>::Update() {
  if (friendState == CompanionState::Die) return;
  GameManager* gm = GameManager::Instance();
  if (gm && gm->IsShowStory) {
    SetAnim("idle");
    return;
  }
  if (hl::GameObject* bar = fillSprite.get(); bar && gm) {
    if (const hl::GameObject* camera = gm->mainCamera.get()) bar->transform().LookAt(camera->transform().position());
  }
  if (!Joined()) return;
  Player* hero = Player::Instance();
  if (!hero) return;

  const float d = glm::distance(this->transform().position(), hero->transform().position());
  switch (friendState) {
    case CompanionState::Idle:
      IdleStep(*hero, d);
      break;
    case CompanionState::FocusPlayer:
      // Between 2.5 and 4 units neither distance rule fires: at 3 units a running companion keeps
      // running and an idle one is not called back.
      if (d > kCloseToHero) {
        MoveTowards(hero->transform().position());
        SetAnim("run");
      } else {
        friendState = HeroBusy(hero->_myState) ? CompanionState::FocusEnemy : CompanionState::Idle;
      }
      break;
    case CompanionState::FocusEnemy:
      FocusEnemyStep(*hero);
      Leash(d);
      break;
    case CompanionState::Attack:
      AttackStep();
      Leash(d);
      break;
    case CompanionState::AttackAnimal:
      ApproachAnimal();
      break;
    case CompanionState::AttackTomato:
      ApproachPlant();
      break;
    default:
      break;
  }

  // The steps aim at points that may lie higher or lower, which would lift the root or tilt the
  // model. Height goes back to 0 and only the model's turn about the vertical axis is kept.
  PlacementExtension::SetPositionY(this->gameObject(), 0.f);
  if (hl::GameObject* model = Model()) {
    PlacementExtension::SetLocalEulerAngles(*model, 0.f, model->transform().localEulerAngles().y, 0.f);
  }
  AfterStep();
}

template <class Self>
void FriendBase<Self>::MoveTowards(hl::Vec3 target) {
  hl::Vec3 u;
  if (!UnitTowards(this->transform().position(), target, u)) return;
  const float dt = hl::Time::deltaTime();
  // Speed closes on playerSpeed by a share of the gap: with 7 as the target and a 0.02 s frame the
  // share is 0.16, so it goes 0, 1.12, 2.06. The clamp keeps a frame longer than 0.125 s from
  // overshooting.
  increaseSpeed += (playerSpeed - increaseSpeed) * std::clamp(8.f * dt, 0.f, 1.f);
  if (hl::CharacterController* mover = characterController.get()) mover->Move(u * dt * increaseSpeed);
  if (hl::GameObject* model = Model()) {
    const hl::Vec3 f = model->transform().forward();
    const hl::Vec3 turned = f + (u - f) * std::min(1.f, 10.f * dt);
    // When the model faces exactly away and the blend is one half, as in a 0.05 s frame, the sum
    // is zero and gives no direction; the model keeps its facing for that frame.
    if (glm::length(turned) > 1e-6f) model->transform().SetForward(turned);
  }
}

// Called after the step, so it overrides whatever state the step chose: a companion more than 4
// units away goes back to the hero even in the middle of a fight.
template <class Self>
void FriendBase<Self>::Leash(float distance) {
  if (distance > kLeash) friendState = CompanionState::FocusPlayer;
}

// The order sets the priorities: returning to a distant hero, then helping a busy one, then
// harvesting. The first usable collider in the order the query lists them is taken, which need not
// be the nearest.
template <class Self>
void FriendBase<Self>::IdleStep(const Player& hero, float distance) {
  if (distance > kLeash) {
    friendState = CompanionState::FocusPlayer;
    return;
  }
  SetAnim("idle");
  if (HeroBusy(hero._myState)) {
    friendState = CompanionState::FocusEnemy;
    return;
  }
  // Enemies do not count here: a companion fights only beside a busy hero or when struck.
  for (hl::Collider* c : hl::Physics::OverlapSphere(this->transform().position(), kReach)) {
    if (!c) continue;
    hl::GameObject& object = c->gameObject();
    if (c->CompareTag(TagName::THE_TREE)) {
      if (TheTree* plant = object.GetComponent<TheTree>(); plant && !plant->isWaiting && !Passes(*plant)) {
        theTreeFocus = plant;
        friendState = CompanionState::AttackTomato;
        return;
      }
    } else if (IsCountedNode(*c)) {
      friendState = CompanionState::Attack;
      needFocusTargetNow = true;
      return;
    } else if (c->CompareTag(TagName::ANIMAL)) {
      if (TheChicken* animal = object.GetComponent<TheChicken>(); animal && !animal->wasDie() && !Passes(*animal)) {
        theChickenFocus = animal;
        friendState = CompanionState::AttackAnimal;
        return;
      }
    }
  }
}

template <class Self>
void FriendBase<Self>::FocusEnemyStep(const Player& hero) {
  const hl::GameObject* side = SidePoint(hero);
  if (!side) return;
  const hl::Vec3 target = side->transform().position();
  const bool arrived = glm::distance(this->transform().position(), target) < kSidePointReach;
  MoveTowards(target);
  if (arrived) {
    friendState = CompanionState::Attack;
    needFocusTargetNow = true;
  }
}

template <class Self>
void FriendBase<Self>::AttackStep() {
  SetAnim("attack");
  // Strikes fall on frame numbers divisible by 30, about two a second at 60 frames a second,
  // unless needFocusTargetNow asks for one at once.
  if (hl::Time::frameCount() % kStrikeFrames != 0 && !needFocusTargetNow) return;
  needFocusTargetNow = false;
  const hl::Vec3 here = this->transform().position();
  for (hl::Collider* c : hl::Physics::OverlapSphere(here, kReach)) {
    if (!c || !Strike(*c, AttackPower)) continue;
    hl::Vec3 unit;
    if (hl::GameObject* model = Model(); model && UnitTowards(here, c->gameObject().transform().position(), unit)) {
      model->transform().SetForward(unit);
    }
    return;
  }
  // Reached only when nothing in reach could be struck. Idle then decides afresh, and sends him
  // back to the hero's side if the hero is still busy.
  friendState = CompanionState::Idle;
}

template <class Self>
void FriendBase<Self>::ApproachAnimal() {
  // A null focus has two meanings: the target vanished on the way, or it has been harvested and
  // the swing is still playing. In the second case returning early keeps "run" from interrupting
  // the swing, whose end sets Idle.
  TheChicken* animal = theChickenFocus.get();
  if (!animal) {
    // An animal that went away without a swing leaves nothing to come back from.
    if (!isAnimPlaying) friendState = CompanionState::Idle;
    return;
  }
  const hl::Vec3 there = animal->transform().position();
  const bool arrived = glm::distance(this->transform().position(), there) < kHarvestReach;
  MoveTowards(there);
  SetAnim("run");
  if (!arrived) return;
  PlayAnimThuHoach(there);
  MarkTaken(*animal);
  animal->ShowAttackedEffect(false);
  theChickenFocus.Reset();
}

template <class Self>
void FriendBase<Self>::ApproachPlant() {
  TheTree* plant = theTreeFocus.get();
  if (!plant) {
    if (!isAnimPlaying) friendState = CompanionState::Idle;
    return;
  }
  const hl::Vec3 there = plant->transform().position();
  const bool arrived = glm::distance(this->transform().position(), there) < kHarvestReach;
  MoveTowards(there);
  SetAnim("run");
  if (!arrived) return;
  // The swing starts before the focus is dropped, so isAnimPlaying is already set when the next
  // frame finds the focus null; otherwise that frame would go straight to Idle.
  PlayAnimThuHoach(there);
  MarkTaken(*plant);
  plant->ThuHoach();
  theTreeFocus.Reset();
}

template <class Self>
void FriendBase<Self>::TurnModelTowards(hl::Vec3 point) {
  hl::GameObject* model = Model();
  hl::Vec3 unit;
  if (model && UnitTowards(this->transform().position(), point, unit)) model->transform().SetForward(unit);
}

template <class Self>
void FriendBase<Self>::PlayAnimThuHoach(hl::Vec3 targetPosition) {
  if (isAnimPlaying) return;
  isAnimPlaying = true;
  TurnModelTowards(targetPosition);
  if (hl::Animator* a = animator.get()) a->SetTrigger(kSwing);
  // The trigger bypasses SetAnim, so the name is recorded by hand; the next "idle" or "run" then
  // counts as a change and is sent.
  lastAnim = kSwing;
  this->StartRoutine(DelayExtension::DelayMethod(*this, kSwingSeconds, [this] {
    isAnimPlaying = false;
    friendState = CompanionState::Idle;
  }));
}

// --- Stats, food and the bar ---

template <class Self>
void FriendBase<Self>::UseFood(ItemType itemType) {
  PlayHealing();
  Heal(itemType);
}

template <class Self>
void FriendBase<Self>::PlayHealing() {
  if (hl::GameObject* effect = healingEffectFriend.get()) {
    if (auto* particles = effect->GetComponent<hl::ParticleSystem>()) particles->Play();
  }
}

// --- Damage, death and revival ---

template <class Self>
void FriendBase<Self>::AttackedByEnemy(float value) {
  if (friendState == CompanionState::Die) return;
  // The state is set before the blow lands: if the fall reaches Die, its state must be the last
  // one written. Set afterwards, Attack would leave a fallen companion fighting.
  friendState = CompanionState::Attack;
  needFocusTargetNow = true;
  if (TakeBlow(value)) Party::FallTogether(*this);
}

template <class Self>
void FriendBase<Self>::Die() {
  if (friendState == CompanionState::Die) return;
  friendState = CompanionState::Die;
  if (hl::CharacterController* mover = characterController.get()) mover->SetEnabled(false);
  if (hl::GameObject* bar = fillSprite.get()) bar->SetActive(false);
  if (hl::GameObject* model = Model()) model->transform().SetLocalPosition(hl::Vec3{0.f, -100.f, 0.f});
  SetAnim("idle");

  const char* ragdollPath = UserData::UseNewChara() == 1 ? NewCharaRagdollPath() : RagdollPath();
  if (hl::GameObject* body = hl::Instantiate(hl::Resources::Load(ragdollPath), this->transform().position(),
                                             hl::Quat{1.f, 0.f, 0.f, 0.f})) {
    body->transform().SetLocalScale(kModelScale);
    ragdoll_ = body;
  }
  // Every pending action goes, the swing's end among them; the fall is scheduled after that.
  this->StopAllRoutines();
  this->StartRoutine(DelayExtension::DelayMethod(*this, kDeathDelay, [this] {
    hl::Destroy(ragdoll_.get());
    ragdoll_.Reset();
    ResetMe();
  }));
}

template <class Self>
void FriendBase<Self>::ResetMe() {
  if (hl::CharacterController* mover = characterController.get()) mover->SetEnabled(true);
  // This part runs a second later than the lines below it. Until then the state stays Die, so the
  // companion waits at the revive point without acting or taking blows.
  this->StartRoutine(DelayExtension::DelayMethod(*this, kReviveDelay, [this] {
    Refill(HPLevelNow());
    PlayHealing();
    if (hl::GameObject* bar = fillSprite.get()) bar->SetActive(true);
    friendState = CompanionState::Idle;
  }));
  this->transform().SetPosition(RevivePoint());
  if (hl::GameObject* model = Model()) {
    model->transform().SetLocalEulerAngles(hl::Vec3{0.f});
    model->transform().SetLocalPosition(hl::Vec3{0.f});
  }
  // The fall cancelled the end of any swing, and with it what clears the flag.
  isAnimPlaying = false;
  theChickenFocus.Reset();
  theTreeFocus.Reset();
}

// The member bodies are in this source file, so each companion type must be instantiated here;
// another type without its own line would fail to link.
template class FriendBase<Friend>;
template class FriendBase<FriendElina>;

}  // namespace game
