/*
 * Gathers the separate effect groups into one list, whose order the callers follow.
 */
#include "tools/audio/effects/catalogue.h"

namespace tools::audio {

std::vector<EffectGroup> AllEffectGroups() {
  return {InterfaceEffects(), CoinEffects(), CombatEffects(), IslandEffects(),
          FishingEffects(),   ShipEffects(), StoryEffects()};
}

}  // namespace tools::audio
