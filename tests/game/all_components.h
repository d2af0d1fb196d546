#pragma once

#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "game/game_components.h"

namespace game_test {

// Every component type the content names, the engine's and the game's.
inline void RegisterAllComponents() {
  hl::RegisterEngineComponents(hl::ComponentRegistry::Instance());
  game::RegisterGameComponents(hl::ComponentRegistry::Instance());
}

}  // namespace game_test
