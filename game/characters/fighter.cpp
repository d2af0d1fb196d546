/*
 * Keeps a fighter's hit points, powers and overhead bar in step with bought levels, blows and
 * food. The methods that change hit points finish by writing the bar, so the material's cutoff
 * follows HP over DefaultHP.
 */
#include "game/characters/fighter.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "game/characters/food_heal.h"
#include "game/flow/game_manager.h"

namespace game {

void Fighter::UpdateAttackPowerLevel(int level) { AttackPower = 9.f + 0.5f * static_cast<float>(level); }

void Fighter::UpdateDefencePowerLevel(int level) { DefencePower = 2.f + 0.5f * static_cast<float>(level); }

// Only a whole fighter rises with the maximum: from level 1 to 2, 100 of 100 becomes 110 of 110,
// while 60 of 100 stays 60 and his bar drops to about 0.55.
void Fighter::UpdateHPLevel(int level) {
  const float oldDefault = DefaultHP;
  DefaultHP = 90.f + 10.f * static_cast<float>(level);
  if (HP >= oldDefault) HP = DefaultHP;
  UpdateBar();
}

bool Fighter::TakeBlow(float value) {
  // A blow weaker than the defence does nothing; it never heals.
  HP -= std::max(value - DefencePower, 0.f);
  UpdateBar();
  return HP < 0.f;
}

bool Fighter::Heal(ItemType itemType) {
  bool healed = true;
  if (itemType == ItemType::FOOD_FOOD) {
    const GameManager* gm = GameManager::Instance();
    // A cooked tomato gives 5 times 1.5, or 7.5, so 95 of 100 ends at 100 and not at 102.5.
    HP = std::min(HP + 5.f * RawHeal(gm ? gm->CookItemType : ItemType::Tomato), DefaultHP);
  } else if (itemType == ItemType::HEAL_BOX) {
    HP = std::min(HP + 0.5f * DefaultHP, DefaultHP);
  } else if (HP < DefaultHP) {
    HP = std::min(HP + RawHeal(itemType), DefaultHP);
  } else {
    HP = DefaultHP;
    healed = false;
  }
  UpdateBar();
  return healed;
}

// Both values start at 100 so that UpdateHPLevel sees a whole fighter and lifts HP too: level 3
// ends at 120 of 120.
void Fighter::Refill(int hpLevel) {
  DefaultHP = 100.f;
  HP = 100.f;
  UpdateHPLevel(hpLevel);
}

void Fighter::UpdateBar() {
  // A damaged save can hold a level that leaves no hit points at all: an empty bar, not NaN.
  barFill_ = DefaultHP > 0.f ? HP / DefaultHP : 0.f;
  if (hl::GameObject* bar = fillSprite.get()) {
    if (auto* renderer = bar->GetComponent<hl::Renderer>()) renderer->material().SetFloat("_Cutoff", barFill_);
  }
}

float Fighter::GetFillSpriteValue() const {
  const hl::GameObject* bar = fillSprite.get();
  const auto* renderer = bar ? bar->GetComponent<hl::Renderer>() : nullptr;
  return renderer ? renderer->material().GetFloat("_Cutoff") : barFill_;
}

}  // namespace game
