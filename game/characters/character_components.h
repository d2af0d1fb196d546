#pragma once

#include "engine/content/component_registry.h"

namespace game {

// The hero, his companions, his camera rig, side points and the sea currents, by the names the scene uses.
void RegisterCharacterComponents(hl::ComponentRegistry& registry);

}  // namespace game
