#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody.h"
#include "game/resources/animal_link.h"

namespace game {

// A chicken or a pig: wanders around its home spot until someone butchers it, then vanishes
// with a hit effect, drops its meat and comes back home 5 to 14 seconds later.
class TheChicken : public hl::Component, public AnimalLink {
 public:
  static constexpr float kArrived = 0.2f;
  static constexpr float kWalkSpeed = 1.f;
  // The harvester's swing plays this long before the meat drops.
  static constexpr float kHitDelay = 0.7f;
  static constexpr int kFewestSecondsAway = 5;
  static constexpr int kMostSecondsAway = 14;

  hl::Handle<hl::Animator> animator;
  hl::Handle<hl::Rigidbody> rig;
  bool wasDie_ = false;
  hl::Vec3 nextMove{0.f};
  hl::Vec3 firstPoint{0.f};
  float idleRadius = 3.f;
  bool IsPig = false;
  bool IsPlayerFocus = false;
  bool IsEdwardFocus = false;
  std::string lastAnim;

  // A harvest request; `isPlayer` only decides whether the animal cries. Ignored while the
  // animal is already dead, so it yields its meat once per life.
  void ShowAttackedEffect(bool isPlayer) override;

  bool wasDie() const override { return wasDie_; }
  void SetIsPlayerFocus(bool focus) override { IsPlayerFocus = focus; }
  hl::Vec3 position() const override { return transform().position(); }

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
  void Update() override;

 private:
  hl::Routine DelayKill(bool isPlayer);
  void GenerateThit();
  void PickNextMove();
  void SetAnim(const std::string& anim);
};

}  // namespace game
