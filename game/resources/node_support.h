#pragma once

#include <string_view>
#include <vector>

#include "engine/content/template.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "game/foundation/audio_name.h"

namespace game::node_support {

void PlaySE(std::string_view name);

// The first entry's local scale, which every fruit or crystal regrows to; zero when the list
// has no present first entry (the scene must give one; a log line says so).
hl::Vec3 InitialScale(const std::vector<hl::Handle<hl::GameObject>>& fruits, const hl::GameObject& node);

// Takes entries [first, first + count): each present one leaves a product copy where it hung
// (its world position, local scale and local angles) and shrinks to nothing.
void TakeSlice(std::vector<hl::Handle<hl::GameObject>>& fruits, std::size_t first, std::size_t count,
               const hl::Template& product);

// Every present entry shrinks to nothing and grows back to `scale` over one second.
void Regrow(std::vector<hl::Handle<hl::GameObject>>& fruits, hl::Vec3 scale);

// The timing of one counted hit: 0.5 s, the hit itself (and the hero's hit sound), 1 s; then
// either ready again or, after the last hit of the cycle, 20 s, regrowth, 1 s, ready.
template <class Node>
hl::Routine CountedHit(Node& node, int hit, bool isPlayer) {
  co_await hl::WaitForSeconds{0.5f};
  node.PlayHit(hit);
  if (isPlayer) PlaySE(AudioName::SE_1_HIT_ROCK_TREE);
  co_await hl::WaitForSeconds{1.f};
  if (node.CountAttack < Node::kHitsPerCycle) {
    node.isWaiting = false;
    co_return;
  }
  co_await hl::WaitForSeconds{20.f};
  node.Regrow();
  node.CountAttack = 0;
  co_await hl::WaitForSeconds{1.f};
  node.isWaiting = false;
}

}  // namespace game::node_support
