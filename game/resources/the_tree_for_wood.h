#pragma once

#include "engine/content/template.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/resources/tree_crashing.h"

namespace game {

// A tree felled for wood: the first hit swaps the standing model for a breakable copy, each
// of four hits knocks one trunk piece off and throws three pieces of wood; 20 s after the
// fourth it stands again.
class TheTreeForWood : public hl::Component {
 public:
  static constexpr int kHitsPerCycle = 4;
  static constexpr int kWoodPerHit = 3;

  hl::Handle<hl::GameObject> treeObject;
  bool isWaiting = false;
  int CountAttack = 0;
  // Which of the game manager's breakable trees this one becomes.
  int TreeIndex = 0;
  hl::Template woodPreload;
  hl::Handle<TreeCrashing> treeCrashing;

  void ThuHoach(bool isPlayer);

  void PlayHit(int hit);
  void Regrow();

  void Fields(hl::FieldVisitor& fields) override;
  void Start() override;
};

}  // namespace game
