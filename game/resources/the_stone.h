#pragma once

#include <vector>

#include "engine/content/template.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"

namespace game {

// A crystal rock: three hits of three crystals each, the rock shrinking with every hit until
// it vanishes; 20 s later it stands again.
class TheStone : public hl::Component {
 public:
  static constexpr int kHitsPerCycle = 3;
  static constexpr std::size_t kCrystalsPerHit = 3;

  std::vector<hl::Handle<hl::GameObject>> FruitList;
  hl::Handle<hl::ParticleSystem> hitEffect;
  hl::Handle<hl::GameObject> stoneObject;
  bool isWaiting = false;
  int CountAttack = 0;
  hl::Vec3 initScale{0.f};
  hl::Template fruitPreload;

  void ThuHoach(bool isPlayer);

  void PlayHit(int hit);
  void Regrow();

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
};

}  // namespace game
