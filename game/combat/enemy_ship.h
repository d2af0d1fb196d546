#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"

namespace game {

// A pirate ship at anchor between the start and the first island: the hero's rockets wear it
// down, it sinks and pays its coins to the hero's ship, and rises again at its anchorage a
// while later. Once the first island has been cleared the enemy ships are gone for good.
class EnemyBoat : public hl::Component {
 public:
  static constexpr int kFullHP = 60;
  static constexpr int kDamagePerRocket = 5;
  static constexpr int kCoinsDropped = 10;
  // Seconds from the killing hit until the wreck's model is hidden.
  static constexpr float kSinkTime = 2.f;

  // Scene values.
  hl::Handle<hl::SpriteRenderer> fillSprite;
  hl::Handle<hl::GameObject> child;
  hl::Handle<hl::Rigidbody> rig;

  int HP = kFullHP;
  bool wasDie = false;
  // The anchorage, where the ship rises again.
  hl::Vec3 firstPos{0.f};

  // One rocket hit at `pos`.
  void ShowAttackedEffect(hl::Vec3 pos);
  void Breaking();

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
  void Update() override;

 private:
  void GenerateCoin();
  void Revive();
  void SetBar(float fill);
  void ShowBar(bool shown);
};

}  // namespace game
