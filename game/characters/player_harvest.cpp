/*
 * Carries out the hero's harvesting of plants, apple trees, wood trees and stones. A plant is
 * taken in one go through theTreeFocus, which SelectTarget filled. The other three share one path:
 * CountedNodeHandler looks up the tag and hit limit for the current state, then swings at matching
 * nodes in reach until none is usable and he returns to Run.
 */
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/characters/player.h"
#include "game/foundation/tag_name.h"
#include "game/resources/the_apple_tree.h"
#include "game/resources/the_stone.h"
#include "game/resources/the_tree.h"
#include "game/resources/the_tree_for_wood.h"

namespace game {
namespace {

// The three nodes the hero hits until they are spent: which tag and component, and how many
// hits a node takes before it rests.
struct CountedKind {
  std::string_view tag;
  int spentAt;
};

CountedKind KindOf(Player::State state) {
  switch (state) {
    case Player::State::ThuHoachTao:
      return {TagName::THE_APPLE_TREE, 4};
    case Player::State::ChatCay:
      return {TagName::TREE, 4};
    default:
      return {TagName::STONE, 3};
  }
}

template <class Node>
Node* UsableNode(hl::Collider& collider, int spentAt) {
  Node* node = collider.gameObject().GetComponent<Node>();
  // With a limit of 4, counts 0 to 3 are usable and 4 is spent.
  return node && node->CountAttack < spentAt ? node : nullptr;
}

}  // namespace

void Player::ThuHoachTraiCayHandler() {
  hl::GameObject* plant = theTreeFocus.get();
  TheTree* tree = plant ? plant->GetComponent<TheTree>() : nullptr;
  if (!tree) return;
  tree->IsPlayerFocus = true;
  PlayAnimThuHoach(plant->transform().position());
  tree->ThuHoach();
  // With the handle empty, the calls that follow during the one-second swing return early, so the
  // plant is harvested once.
  theTreeFocus.Reset();
}

// Instantiated only by CountedNodeHandler below; a use from another source file would not find
// this definition.
template <class Node>
bool Player::HitCountedNode(hl::Collider& collider, int spentAt) {
  Node* node = UsableNode<Node>(collider, spentAt);
  if (!node) return false;
  // A waiting node takes no hit but still returns true, which holds the hero in his state between
  // swings.
  if (!node->isWaiting) {
    TurnModelTowards(node->transform().position());
    FireSwing();
    node->ThuHoach(true);
    if (node->CountAttack >= spentAt) StandAfter(1.f);
  }
  return true;
}

void Player::CountedNodeHandler() {
  const CountedKind kind = KindOf(_myState);
  const std::vector<hl::Collider*> near = hl::Physics::OverlapSphere(transform().position(), kReach);
  if (near.empty()) {
    _myState = State::Run;
    return;
  }
  bool found = false;
  for (hl::Collider* c : near) {
    if (!c || !c->CompareTag(kind.tag)) continue;
    switch (_myState) {
      case State::ThuHoachTao:
        // The call stands left of ||, so it runs even when an earlier node was found; swapped
        // round, short-circuiting would leave the remaining nodes unhit.
        found = HitCountedNode<TheAppleTree>(*c, kind.spentAt) || found;
        break;
      case State::ChatCay:
        found = HitCountedNode<TheTreeForWood>(*c, kind.spentAt) || found;
        break;
      default:
        found = HitCountedNode<TheStone>(*c, kind.spentAt) || found;
        break;
    }
  }
  if (!found) _myState = State::Run;
}

}  // namespace game
