#pragma once

#include <cstdint>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/character_controller.h"
#include "engine/render/renderer.h"
#include "game/flow/boss_link.h"

namespace game {

// A hostile character on the islands, the chapter's boss included: wanders around its home
// point, chases and strikes the nearest party member within reach, drops coins when it dies
// and comes back to life at home 10 to 30 seconds later. The boss never comes back: its death
// starts the boss-defeat story, whose end calls HideBoss.
class Enemy : public hl::Component, public BossLink {
 public:
  enum class EState : std::int32_t { Walk = 0, Attack = 1, Die = 2 };

  static constexpr float kChaseReach = 3.f;
  static constexpr float kNeighbourReach = 1.5f;
  static constexpr int kDecisionFrames = 10;
  // Coins one death drops at most (an enemy of level 496 or above).
  static constexpr long long kMostCoins = 1000;

  // Scene values.
  hl::Handle<hl::CharacterController> characterController;
  // The hit-point bar; its "_Cutoff" shows the fraction of hit points left.
  hl::Handle<hl::SpriteRenderer> fillSprite;
  // An editing marker, removed when the enemy starts.
  hl::Handle<hl::GameObject> debugObject;
  // The current skin's controller, absent while dead.
  hl::Handle<hl::Animator> animator;

  float DefaultHP = 60.f;
  float HP = 60.f;
  float AttackPower = 5.f;
  float DefencePower = 2.f;
  int AttackInterval = 30;
  bool IsBOSS = false;
  float idleRadius = 3.f;
  hl::Vec3 nextMove{0.f};
  hl::Vec3 firstPoint{0.f};
  float walkSpeed = 2.f;
  EState enemyState = EState::Walk;
  int EnemyLevel = 1;
  std::string lastAnim;
  hl::Handle<hl::GameObject> bossRagdoll;

  // A blow from the hero or a companion; `enemyState` reads Die right after a killing blow.
  void AttackedByPlayerAndFriend(float value);
  void Breaking();
  // Removes a dead boss with its ragdoll and a coin shower.
  void HideBoss() override;
  // Full stats again (the party died); state, tag, place and skin stay.
  void ResetHP();

  // The current skin model, absent while dead.
  hl::GameObject* skin() const { return skin_.get(); }
  float barFill() const;

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
  void Update() override;

 private:
  void LoadSkin();
  void SetAnim(const std::string& anim);
  void GenerateCoin();
  void Revive();
  void SetStats();
  void RollPace();
  void ChooseWanderPoint();
  void SetBar(float fraction);
  void ShowBar(bool shown);
  void AttackStep(hl::Vec3 hero, hl::Vec3 edward, hl::Vec3 elina, float dt);
  void WalkStep(float dt);
  void Decide(hl::Vec3 hero, hl::Vec3 edward, hl::Vec3 elina);

  hl::Handle<hl::GameObject> skin_;
};

}  // namespace game
