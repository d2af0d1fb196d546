#pragma once

#include <string>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/character_controller.h"
#include "game/characters/fighter.h"
#include "game/foundation/companion_link.h"
#include "game/foundation/item_type.h"
#include "game/foundation/scene_references.h"
#include "game/foundation/singleton_component.h"

namespace hl {
class Collider;
}

namespace game {

class GameManager;
class Player;
class TheChicken;
class TheTree;

// The states both companions run through; Edward calls them `Friend::EdwardState`, Elina
// `FriendElina::FState`.
enum class CompanionState : int {
  Idle = 0,
  FocusPlayer = 1,
  FocusEnemy = 2,
  Attack = 3,
  Die = 4,
  AttackAnimal = 5,
  AttackTomato = 6,
};

// What Edward and Elina share: they follow the hero, run to his side and strike whatever is
// in reach while he is busy, harvest plants and animals by themselves while he is free, heal
// when the party eats and fall and revive with the party. Each companion fills in the few
// places where the two differ.
template <class Self>
class FriendBase : public SingletonComponent<Self>, public CompanionLink, public Fighter {
  using Base = SingletonComponent<Self>;

 public:
  // Beyond the leash a companion runs back; he stops running within the closer distance, so
  // he does not flicker between the two states at one distance.
  static constexpr float kLeash = 4.f;
  static constexpr float kCloseToHero = 2.5f;
  static constexpr float kReach = 3.f;
  static constexpr float kSidePointReach = 1.f;
  static constexpr float kHarvestReach = 1.5f;
  static constexpr int kStrikeFrames = 30;
  static constexpr float kDeathDelay = 3.f;
  static constexpr float kReviveDelay = 1.f;
  static constexpr float kSwingSeconds = 1.f;

  hl::Handle<hl::CharacterController> characterController;
  // The visible model's controller; the model turns, the root never does.
  hl::Handle<hl::Animator> animator;
  float playerSpeed = 7.f;
  float increaseSpeed = 0.f;
  hl::Handle<hl::GameObject> healingEffectFriend;
  hl::Vec3 firstPoint{0.f};
  CompanionState friendState = CompanionState::Idle;
  bool needFocusTargetNow = false;
  hl::Handle<TheChicken> theChickenFocus;
  hl::Handle<TheTree> theTreeFocus;
  std::string lastAnim;
  bool isAnimPlaying = false;

  void SetAnim(std::string_view anim);
  void UseFood(ItemType itemType);
  float GetFillSpriteValue() const override { return Fighter::GetFillSpriteValue(); }
  void PlayAnimThuHoach(hl::Vec3 targetPosition);
  void AttackedByEnemy(float value) override;
  void Die() override;
  void ResetMe();

  hl::Component& component() override { return *this; }

  void Update() override;
  void OnDestroy() override;

 protected:
  explicit FriendBase(Who who) : CompanionLink(who) {}

  // The fields both share, in the order the scene and the dumps list them.
  void SharedFields(hl::FieldVisitor& fields);
  // The model swap of the debug switch, subscriptions and stats from the saved levels.
  void StartUp();

  // Where the companion differs.
  virtual bool Joined() const = 0;
  virtual hl::GameObject* SidePoint(const Player& hero) const = 0;
  virtual bool Passes(const TheTree& plant) const = 0;
  virtual bool Passes(const TheChicken& animal) const = 0;
  virtual void MarkTaken(TheTree& plant) = 0;
  virtual void MarkTaken(TheChicken& animal) = 0;
  virtual hl::Vec3 RevivePoint() const = 0;
  virtual int HPLevelNow() const = 0;
  virtual int AttackLevelNow() const = 0;
  virtual int DefenceLevelNow() const = 0;
  virtual hl::Event<int>& HPLevelEvent() const = 0;
  virtual hl::Event<int>& AttackLevelEvent() const = 0;
  virtual hl::Event<int>& DefenceLevelEvent() const = 0;
  virtual const char* RagdollPath() const = 0;
  virtual const char* NewCharaModelPath() const = 0;
  virtual const char* NewCharaRagdollPath() const = 0;
  // Runs last in every frame in which the companion acts.
  virtual void AfterStep() {}
  // The scene references only this companion has, for the note of what the scene left out.
  virtual void OwnReferences(std::vector<SceneReference>&) const {}

  hl::GameObject* Model() const;

 private:
  void Subscribe();
  void MoveTowards(hl::Vec3 target);
  void IdleStep(const Player& hero, float distance);
  void AttackStep();
  void FocusEnemyStep(const Player& hero);
  void ApproachAnimal();
  void ApproachPlant();
  void Leash(float distance);
  void PlayHealing();
  void TurnModelTowards(hl::Vec3 point);

  hl::Handle<hl::GameObject> ragdoll_;
  bool subscribed_ = false;
  bool referencesNoted_ = false;
  hl::Handle<GameManager> foodSource_;
  hl::Event<ItemType>::Token foodToken_ = 0;
  hl::Event<int>::Token attackToken_ = 0;
  hl::Event<int>::Token hpToken_ = 0;
  hl::Event<int>::Token defenceToken_ = 0;
};

}  // namespace game
