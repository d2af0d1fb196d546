/*
 * Fells a tree hit by hit and lets it stand again. The standing model is only deactivated, while
 * the breakable copy lives for one cycle: PlayHit makes it when treeCrashing is empty, later hits
 * reuse it, and Regrow destroys it.
 */
#include "game/resources/the_tree_for_wood.h"

#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "game/resources/node_support.h"

namespace game {

void TheTreeForWood::Fields(hl::FieldVisitor& fields) {
  Component::Fields(fields);
  fields.Field("treeObject", treeObject);
  fields.Field("isWaiting", isWaiting);
  fields.Field("CountAttack", CountAttack);
  fields.Field("TreeIndex", TreeIndex);
  fields.Field("treeCrashing", treeCrashing);
}

void TheTreeForWood::Start() { woodPreload = hl::Resources::Load("Prefabs/ThanhPham/Wood"); }

void TheTreeForWood::ThuHoach(bool isPlayer) {
  if (isWaiting) return;
  isWaiting = true;
  ++CountAttack;
  StartRoutine(node_support::CountedHit(*this, CountAttack, isPlayer));
}

void TheTreeForWood::PlayHit(int hit) {
  if (hl::GameObject* standing = treeObject.get()) standing->SetActive(false);
  if (!treeCrashing) treeCrashing = CopyBreakableTree(TreeIndex, transform());
  if (TreeCrashing* crashing = treeCrashing.get()) {
    // Stages run down as hits go up: hit 1 gives stage 3, which breaks group entry 0 alone, and
    // hit 4 gives stage 0, which covers entries 0 to 3.
    const int stage = hit == 1 ? 3 : hit == 2 ? 2 : hit == 3 ? 1 : 0;
    crashing->CallCrashIndex(stage);
  }
  const hl::Vec3 at = transform().position();
  for (int i = 0; i < kWoodPerHit; ++i) {
    hl::GameObject* wood = hl::Instantiate(woodPreload);
    const int r = hl::Random::Range(0, 100);
    const float up = hl::Random::Range(1.f, 2.f);
    const float side = hl::Random::Range(-1.f, 1.f);
    // The wood lands 1.5 units to either side on the world x axis: r from 51 to 99 picks the
    // negative side, 0 to 50 the positive.
    if (wood) wood->transform().SetPosition(at + hl::Vec3{r > 50 ? -1.5f : 1.5f, up, side});
  }
}

void TheTreeForWood::Regrow() {
  if (hl::GameObject* standing = treeObject.get()) standing->SetActive(true);
  if (TreeCrashing* crashing = treeCrashing.get()) hl::Destroy(&crashing->gameObject());
  // An empty handle is what makes the next cycle's first hit create a new copy.
  treeCrashing.Reset();
}

}  // namespace game
