/*
 * Turns the pointer into the hero's walk, then runs his current state, pick-ups and story
 * triggers, and takes him through healing, falling and revival. Start binds the model, subscribes
 * to the food and level events and applies the stored levels; OnDestroy takes the subscriptions
 * back. Update leaves early for a story, an open bag, a fall or a pointer high on the screen, and
 * whatever stands below the exit is skipped for that frame. Die and ResetMe form a timed chain of
 * routines, with _myState holding the rest of the code still until it ends.
 */
#include "game/characters/player.h"

#include <algorithm>
#include <vector>

#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/log/debug.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/store/save_store.h"
#include "engine/ui/ui_system.h"
#include "game/audio/bgm_manager.h"
#include "game/audio/se_manager.h"
#include "game/characters/side_points.h"
#include "game/combat/enemy.h"
#include "game/flow/game_manager.h"
#include "game/foundation/audio_name.h"
#include "game/foundation/companion_link.h"
#include "game/foundation/conveniences.h"
#include "game/foundation/delay_extension.h"
#include "game/foundation/scene_references.h"
#include "game/foundation/tag_name.h"
#include "game/foundation/user_data.h"
#include "game/inventory/cooked_dish.h"

namespace game {
namespace {

constexpr const char* kRagdoll = "Prefabs/Pirates_Ragdoll";
constexpr const char* kNewCharaModel = "Prefabs/NewChara/Kyle_FBX";
constexpr const char* kNewCharaRagdoll = "Prefabs/NewChara/Kyle_FBX_ragdoll";
constexpr hl::Vec3 kModelScale{5.f, 5.f, 5.f};

void PlaySE(std::string_view name) {
  if (SEManager* se = SEManager::Instance()) se->PlaySE(name, 0.f, 1.f, 1.f);
}

// Turns `object` to face along `forward`; a forward too short to point anywhere changes nothing.
void SetForward(hl::GameObject& object, hl::Vec3 forward) {
  if (glm::length(forward) < 1e-6f) return;
  object.transform().SetForward(forward);
}

}  // namespace

// The ragdoll, the food source and the event tokens are left out, since Start and Die set them at
// run time.
void Player::Fields(hl::FieldVisitor& f) {
  SingletonComponent::Fields(f);
  f.Field("FirstBoss", FirstBoss);
  f.Field("characterController", characterController);
  f.Field("bagManager", bagManager);
  f.Field("myCamera", myCamera);
  f.Field("animator", animator);
  f.Field("playerSpeed", playerSpeed);
  f.Field("lastTouch", lastTouch);
  f.Field("direction", direction);
  f.Field("increaseSpeed", increaseSpeed);
  f.Field("touchTopY", touchTopY);
  f.Field("fillSprite", fillSprite);
  f.Field("focusEnemy", focusEnemy);
  f.Field("isAttacking", isAttacking);
  f.Field("DefaultHP", DefaultHP);
  f.Field("HP", HP);
  f.Field("AttackPower", AttackPower);
  f.Field("DefencePower", DefencePower);
  f.Field("leftPoint", leftPoint);
  f.Field("rightPoint", rightPoint);
  f.Field("fishingModel", fishingModel);
  f.Field("healingEffect", healingEffect);
  f.Field("firstPoint", firstPoint);
  f.Field("_myState", _myState);
  f.Field("lastAnim", lastAnim);
  f.Field("theChickenFocus", theChickenFocus);
  f.Field("theTreeFocus", theTreeFocus);
  f.Field("isNearBoss", isNearBoss);
  f.Field("isAnimPlaying", isAnimPlaying);
  f.Field("isFishing", isFishing);
}

// The model is known only through its animator, so when that handle is empty there is no model
// either, and callers have to check for null.
hl::GameObject* Player::Model() const {
  hl::Animator* a = animator.get();
  return a ? &a->gameObject() : nullptr;
}

// With no bag screen bound the bag counts as closed, and the hero can still move.
bool Player::BagOpen() const {
  const hl::GameObject* bag = bagManager.get();
  return bag && bag->activeSelf();
}

void Player::SetAnim(std::string_view anim) {
  // Callers ask for the same animation frame after frame; this check keeps the trigger from being
  // sent each time. The name is recorded even when no animator is there to receive it.
  if (anim == lastAnim) return;
  lastAnim = std::string(anim);
  if (hl::Animator* a = animator.get()) a->SetTrigger(anim);
}

void Player::Start() {
  _myState = State::Stand;
  // ResetMe brings him back to this spot after a fall.
  firstPoint = transform().position();
  if (hl::GameObject* rod = fishingModel.get()) rod->SetActive(false);

  if (UserData::UseNewChara() == 1) {
    if (hl::GameObject* old = Model()) hl::Destroy(old);
    // Emptied before the new model is made: should that fail, Model() gives null and the steps
    // that need a model skip themselves, instead of working on the destroyed one.
    animator.Reset();
    if (hl::GameObject* model = hl::Instantiate(hl::Resources::Load(kNewCharaModel), &transform())) {
      model->transform().SetLocalPosition(hl::Vec3{0.f});
      model->transform().SetLocalScale(kModelScale);
      animator = model->GetComponentInChildren<hl::Animator>(true);
      // The side points are rebound only if the new model carries them; otherwise the handles keep
      // what they held.
      if (auto* left = model->GetComponentInChildren<LeftPoint>(true)) leftPoint = &left->gameObject();
      if (auto* right = model->GetComponentInChildren<RightPoint>(true)) rightPoint = &right->gameObject();
    }
  }
  // The boss and the fishing rod may be left out; the rest the hero needs to walk, fight and show.
  LogMissingReferences(*this, {{"characterController", bool(characterController)}, {"bagManager", bool(bagManager)},
                               {"myCamera", bool(myCamera)}, {"animator", bool(animator)},
                               {"fillSprite", bool(fillSprite)}, {"leftPoint", bool(leftPoint)},
                               {"rightPoint", bool(rightPoint)}, {"healingEffect", bool(healingEffect)}});
  SetAnim("idle");

  // The callbacks capture a handle and not a bare pointer, so one raised after the hero is gone
  // finds null and does nothing.
  const hl::Handle<Player> self(this);
  if (GameManager* gm = GameManager::Instance()) {
    // Remembered so that OnDestroy removes the token from the very manager it was added to.
    foodSource_ = gm;
    foodToken_ = gm->OnUseFood.Add([self](ItemType item) {
      if (Player* p = self.get()) p->UseFood(item);
    });
  }
  attackToken_ = UserData::OnUpdateAttackPowerLevel().Add([self](int level) {
    if (Player* p = self.get()) p->UpdateAttackPowerLevel(level);
  });
  hpToken_ = UserData::OnUpdateHPLevel().Add([self](int level) {
    if (Player* p = self.get()) p->UpdateHPLevel(level);
  });
  defenceToken_ = UserData::OnUpdateDefencePowerLevel().Add([self](int level) {
    if (Player* p = self.get()) p->UpdateDefencePowerLevel(level);
  });

  // The stored levels are applied once here, so his stats need not wait for the first change
  // event.
  UpdateAttackPowerLevel(UserData::AttackPowerLevel());
  UpdateDefencePowerLevel(UserData::DefencePowerLevel());
  UpdateHPLevel(UserData::HPLevel());
}

void Player::OnDestroy() {
  UserData::OnUpdateAttackPowerLevel().Remove(attackToken_);
  UserData::OnUpdateHPLevel().Remove(hpToken_);
  UserData::OnUpdateDefencePowerLevel().Remove(defenceToken_);
  // The game manager may be gone first when the whole scene closes; its event goes with it.
  if (GameManager* gm = foodSource_.get()) gm->OnUseFood.Remove(foodToken_);
}

std::optional<hl::Vec3> Player::GroundPointUnderPointer() const {
  const hl::Camera* camera = myCamera.get();
  if (!camera) return std::nullopt;
  std::optional<hl::Vec3> point;
  // When several ground colliders lie under the pointer, each hit overwrites the one before and
  // the last in the list counts. No ground hit gives an empty result.
  for (const hl::RaycastHit& hit : hl::Physics::RaycastAll(camera->ScreenPointToRay(hl::Input::mousePosition()))) {
    if (hit.collider && hit.collider->CompareTag(TagName::GROUND)) point = hit.point;
  }
  return point;
}

void Player::Update() {
  GameManager* gm = GameManager::Instance();
  // Tested before the bag and the fall, so the idle pose is asked for in any frame a story is
  // showing.
  if (gm && gm->IsShowStory) {
    SetAnim("idle");
    return;
  }
  if (BagOpen() || _myState == State::Die) return;

  // Done before the pointer test below, so the bar keeps facing the camera while the finger is on
  // the upper part of the screen.
  if (hl::GameObject* bar = fillSprite.get(); bar && gm) {
    if (const hl::GameObject* camera = gm->mainCamera.get()) bar->transform().LookAt(camera->transform().position());
  }

  const hl::Vec3 pointer = hl::Input::mousePosition();
  // With the default 0.85 and a screen 2000 high, a pointer above 1700 ends the frame here, which
  // skips target choice, pick-ups and story triggers as well as walking.
  if (pointer.y > touchTopY * static_cast<float>(hl::Device::ScreenHeight())) return;

  // A press that began on a button or a window is the interface's, not a walk.
  if (!hl::UiPointer::Captured()) {
    // In the first frame of a press this branch and the held one both run with the same ground
    // point, so Walk measures no drag and keeps the direction; he sets off once the finger moves.
    if (hl::Input::GetMouseButtonDown(0)) {
      if (const auto ground = GroundPointUnderPointer()) lastTouch = *ground;
    }
    if (hl::Input::GetMouseButton(0)) Walk(GroundPointUnderPointer().value_or(hl::Vec3{0.f}));
    if (hl::Input::GetMouseButtonUp(0)) direction = hl::Vec3{0.f};
  }

  // False comes from a fight whose enemy is gone; pick-ups and stories then wait for the next
  // frame.
  if (!RunStateHandler()) return;
  PickUp();
  StoryTriggers();
}

void Player::Walk(hl::Vec3 groundPoint) {
  // The drag is measured from the previous frame's point, not from where the press began. Going
  // from (1, 0, 1) to (4, 0, 5) gives (3, 0, 4) and a direction of (0.6, 0, 0.8). A finger held
  // still gives no drag, so he keeps walking the way he was going.
  const hl::Vec3 d = groundPoint - lastTouch;
  // A change straight up or down (no horizontal part) gives no way to walk: keep the last one.
  const hl::Vec3 flat{d.x, 0.f, d.z};
  if (glm::length(d) > 0.01f && glm::length(flat) > 1e-6f) direction = glm::normalize(flat);

  // Probes one unit ahead with a vertical line from half a unit above to half a unit below. Unless
  // it reports something tagged as island he does not move, which stops him at the shore.
  const hl::Vec3 ahead = transform().position() + direction;
  hl::RaycastHit hit;
  const hl::Vec3 up{0.f, 0.5f, 0.f};
  if (hl::Physics::Linecast(ahead + up, ahead - up, hit) && hit.collider->CompareTag(TagName::ISLAND)) {
    const float dt = hl::Time::deltaTime();
    // Each frame closes part of the gap to playerSpeed. At 0.02 seconds the share is 0.16, so from
    // rest with a speed of 7 he reaches 1.12. The clamp keeps a long frame from overshooting.
    increaseSpeed += (playerSpeed - increaseSpeed) * std::clamp(8.f * dt, 0.f, 1.f);
    if (hl::CharacterController* mover = characterController.get()) mover->Move(direction * dt * increaseSpeed);
    if (glm::length(direction) > 0.1f) {
      // The footstep is paced by the frame count, not by the distance covered.
      if (hl::Time::frameCount() % 20 == 0) PlaySE(AudioName::SE_FOOT_FARM_R);
      // During a fight AttackEnemyHandler turns the model towards the enemy, so walking must leave
      // its facing alone.
      if (hl::GameObject* model = Model(); model && !isAttacking) {
        const hl::Vec3 f = model->transform().forward();
        SetForward(*model, f + (direction - f) * std::min(1.f, 15.f * dt));
      }
    }
    // Puts the root back at height 0, whatever the controller's move did to it.
    PlacementExtension::SetPositionY(gameObject(), 0.f);
  }
  // Updated even when the way ahead was blocked, so the next drag is not measured from a stale
  // point.
  lastTouch = groundPoint;
}

void Player::PickUp() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // At most one thing is taken per frame: the first dish or heal box ends the search, and others
  // in reach wait for later frames.
  for (hl::Collider* c : hl::Physics::OverlapSphere(transform().position(), kPickUpRadius)) {
    if (!c) continue;
    if (c->CompareTag(TagName::THE_FOOD)) {
      // The party heals by what this dish was made from, not by what the fire cooked last.
      if (const CookedDish* dish = c->gameObject().GetComponent<CookedDish>()) gm->CookItemType = dish->cookItem;
      // The hero himself eats through this event, by the callback added in Start, so CookItemType
      // has to be set before it is raised.
      gm->InvokeUseFood(ItemType::FOOD_FOOD);
      hl::Destroy(&c->gameObject());
      return;
    }
    if (c->CompareTag(TagName::HEAL_BOX)) {
      gm->InvokeUseFood(ItemType::HEAL_BOX);
      gm->CheckShowHealBox();
      // The box is only switched off, while a dish is destroyed, so its object stays in the scene.
      c->gameObject().SetActive(false);
      return;
    }
  }
}

void Player::StoryTriggers() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  const hl::Vec3 here = transform().position();
  if (UserData::IsUnlockElina() == 0) {
    if (CompanionLink* elina = CompanionLink::Of(CompanionLink::Who::Elina);
        elina && glm::distance(here, elina->component().transform().position()) < kStoryDistance) {
      _myState = State::Stand;
      SetAnim("idle");
      gm->ShowStory(StoryType::Elina, 0.f);
    }
  }
  if (const hl::GameObject* boss = FirstBoss.get()) {
    const float d = glm::distance(here, boss->transform().position());
    // isNearBoss makes this fire once per visit. It is set within 5 units and cleared only beyond
    // 18, so at a distance of 10 neither branch runs and wandering near the edge does not repeat
    // the story.
    if (d < kStoryDistance && !isNearBoss) {
      _myState = State::Stand;
      isNearBoss = true;
      SetAnim("idle");
      gm->ShowStory(StoryType::Boss1, 0.f);
    } else if (d > kLeaveBossDistance && isNearBoss) {
      isNearBoss = false;
      if (BGMManager* bgm = BGMManager::Instance()) bgm->PlayBGM(AudioName::BGM_MAIN_ISLAND);
    }
  }
}

// --- Stats, food and the bar ---

void Player::UseFood(ItemType itemType) {
  // The effect plays for whatever was eaten; the sound depends on what Heal reports.
  PlayHealing();
  if (Heal(itemType)) PlaySE(AudioName::ENERGY_GET);
}

void Player::PlayHealing() {
  if (hl::GameObject* effect = healingEffect.get()) {
    if (auto* particles = effect->GetComponent<hl::ParticleSystem>()) particles->Play();
  }
}

// --- Damage, death and revival ---

void Player::AttackedByEnemy(float value) {
  if (_myState == State::Die) return;
  // When the blow fells him the whole party is told, instead of Die being called here for him
  // alone.
  if (TakeBlow(value)) Party::FallTogether(*this);
}

void Player::Die() {
  // A second call during the fall does nothing, so there is one ragdoll and one revival under way.
  if (_myState == State::Die) return;
  _myState = State::Die;
  if (SEManager* se = SEManager::Instance()) se->StopAllSE();
  PlaySE(AudioName::SE_GAMEOVER);
  if (hl::CharacterController* mover = characterController.get()) mover->SetEnabled(false);
  if (hl::GameObject* bar = fillSprite.get()) bar->SetActive(false);
  if (hl::GameObject* model = Model()) model->SetActive(false);

  // Every pending action of the hero goes: swings, stand-after-hit, fishing steps.
  StopAllRoutines();
  // Reads the same setting as Start, so the falling body matches the model that was showing.
  const char* ragdollPath = UserData::UseNewChara() == 1 ? kNewCharaRagdoll : kRagdoll;
  if (hl::GameObject* body =
          hl::Instantiate(hl::Resources::Load(ragdollPath), transform().position(), hl::Quat{1.f, 0.f, 0.f, 0.f})) {
    body->transform().SetLocalScale(kModelScale);
    ragdoll_ = body;
  }
  // Scheduled after the cancellation above, so the fall itself is not cancelled.
  StartRoutine(DelayExtension::DelayMethod(*this, kDeathDelay, [this] {
    hl::Destroy(ragdoll_.get());
    ragdoll_.Reset();
    ResetMe();
  }));
}

void Player::ResetMe() {
  if (hl::CharacterController* mover = characterController.get()) mover->SetEnabled(true);
  // Reached from Die, _myState stays Die for this last second: the model already stands at
  // firstPoint, but Update returns early and blows are ignored until the refill is done.
  StartRoutine(DelayExtension::DelayMethod(*this, kReviveDelay, [this] {
    Refill(UserData::HPLevel());
    PlayHealing();
    PlaySE(AudioName::ENERGY_GET);
    _myState = State::Stand;
    if (hl::GameObject* bar = fillSprite.get()) bar->SetActive(true);
  }));
  transform().SetPosition(firstPoint);
  if (hl::GameObject* model = Model()) {
    model->SetActive(true);
    model->transform().SetLocalEulerAngles(hl::Vec3{0.f});
  }
  // The fall cancelled the actions that end a swing or a cast, and ended his fight: he can
  // act again, and his model turns the way he walks.
  isAttacking = false;
  isAnimPlaying = false;
  isFishing = false;
  if (hl::GameObject* rod = fishingModel.get()) rod->SetActive(false);

  // The fall's whole toll reaches the store at once, never a purse halved and a bag kept.
  hl::SaveStore::WriteGroup group;
  const int coins = UserData::Coins();
  // From 100 coins up he keeps half, rounded down, so 101 leaves 50. Below 100 he loses them all,
  // so 99 leaves 0.
  UserData::SetCoins(coins >= 100 ? coins / 2 : 0);
  UserData::SetTomatoAmount(UserData::TomatoAmount() / 2);
  UserData::SetCornAmount(UserData::CornAmount() / 2);
  UserData::SetAppleAmount(UserData::AppleAmount() / 2);
  UserData::SetFishAmount(UserData::FishAmount() / 2);
  UserData::SetChickenAmount(UserData::ChickenAmount() / 2);
  UserData::SetPorkAmount(UserData::PorkAmount() / 2);
  UserData::SetWoodAmount(UserData::WoodAmount() / 2);
  UserData::SetCrystalAmount(UserData::CrystalAmount() / 2);
  ResetAllEnemyHP();
}

void Player::ResetAllEnemyHP() {
  hl::Debug::Log("###### RESEAT HP ENEMY ");
  for (Enemy* enemy : scene().FindObjectsOfType<Enemy>()) {
    // Enemies that are switched off or disabled are passed over and keep the health they have.
    if (enemy->isActiveAndEnabled()) enemy->ResetHP();
  }
}

}  // namespace game
