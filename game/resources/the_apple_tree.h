#pragma once

#include <vector>

#include "engine/content/template.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/resources/shake_tweener.h"

namespace game {

// An apple tree: four hits of five apples each, then 20 s until it bears again.
class TheAppleTree : public hl::Component {
 public:
  static constexpr int kHitsPerCycle = 4;
  static constexpr std::size_t kApplesPerHit = 5;

  std::vector<hl::Handle<hl::GameObject>> FruitList;
  hl::Handle<ShakeTweener> shakeTween;
  hl::Handle<ShakeTweener> shakeRotate;
  bool isWaiting = false;
  int CountAttack = 0;
  hl::Vec3 initScale{0.f};
  hl::Template fruitPreload;

  // One hit; `isPlayer` only decides the hit sound. Dropped while the tree is waiting.
  void ThuHoach(bool isPlayer);

  // Steps of the hit cycle.
  void PlayHit(int hit);
  void Regrow();

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
};

}  // namespace game
