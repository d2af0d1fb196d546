#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/foundation/item_type.h"

namespace game {

// What the hero and every companion share as fighters: hit points and the bar over the head,
// attack and defence from the bought levels, what a blow takes, what food gives back and the
// refill on revival. Each character keeps how he moves, falls and rises, and stands in the
// party as its member.
class Fighter {
 public:
  // The hit-point bar over the head; its material's "_Cutoff" is the fill.
  hl::Handle<hl::GameObject> fillSprite;
  float DefaultHP = 100.f;
  float HP = 100.f;
  float AttackPower = 10.f;
  float DefencePower = 3.f;

  void UpdateAttackPowerLevel(int level);
  void UpdateHPLevel(int level);
  void UpdateDefencePowerLevel(int level);
  // The bar's current fill, HP over DefaultHP as last written.
  float GetFillSpriteValue() const;

 protected:
  // A blow of `value` less the defence; true when it leaves the fighter below 0 hit points.
  bool TakeBlow(float value);
  // What an eaten item, a cooked dish or a heal box gives back; false when the fighter was
  // whole already and a raw item only kept him so.
  bool Heal(ItemType itemType);
  // Whole again on revival, at the maximum that `hpLevel` gives.
  void Refill(int hpLevel);
  void UpdateBar();

 private:
  float barFill_ = 1.f;
};

}  // namespace game
