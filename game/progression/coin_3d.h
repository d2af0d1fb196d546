#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_tweener.h"
#include "game/combat/coin_link.h"

namespace game {

// A spinning coin dropped by a dead enemy or a sunk enemy ship. It grows in, and after its
// wait flies to where the hero (or the ship) stands at that moment and pays 5 coins.
class Coin3D : public hl::Component, public CoinLink {
 public:
  static constexpr int kValue = 5;
  static constexpr float kFlightSeconds = 0.3f;

  // The spin, configured on the template.
  hl::Handle<hl::UiTweenRotation> tweenRotation;

  void ShowAndCollectPlayer(float delay, bool playSE) override;
  void ShowAndCollectBoat(float delay, bool playSE) override;

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;

 private:
  hl::Routine Collect(float delay, bool playSE, bool toBoat);
};

}  // namespace game
