#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/flow/game_manager.h"

namespace game {

// One place where a heal box may appear; the game manager shows one place's box at a time.
class TheHealParrent : public hl::Component, public HealBoxHolderLink {
 public:
  hl::Handle<hl::GameObject> healBox;

  void SetHealBoxActive(bool value) override;
  void Fields(hl::FieldVisitor& fields) override;
};

// The box: each time it is shown it lies at a fresh random spot within 4 units on each
// horizontal axis of where the scene put it.
class TheHealBox : public hl::Component {
 public:
  static constexpr float kSpread = 4.f;

  hl::Vec3 firtpos{0.f};
  bool wasStart = false;

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
  void OnEnable() override;

 private:
  void PlaceNear();
};

}  // namespace game
