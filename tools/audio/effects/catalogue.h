#pragma once

#include <string>
#include <vector>

#include "engine/synth/pcm.h"

namespace tools::audio {

// One sound effect of the game: its clip name, and how to make it.
struct Effect {
  std::string name;
  hl::synth::Pcm (*make)();
  bool loops = false;
};

// Effects that are made and reported together.
struct EffectGroup {
  std::string title;
  std::vector<Effect> effects;
};

EffectGroup InterfaceEffects();
EffectGroup CoinEffects();
EffectGroup CombatEffects();
EffectGroup IslandEffects();
EffectGroup FishingEffects();
EffectGroup ShipEffects();
EffectGroup StoryEffects();

// Every effect the game plays, in the order they are written.
std::vector<EffectGroup> AllEffectGroups();

}  // namespace tools::audio
