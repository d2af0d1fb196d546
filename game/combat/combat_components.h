#pragma once

#include "engine/content/component_registry.h"

namespace game {

// Land enemies, the boats and their rockets, and how a struck or sunk one looks, by their
// class names.
void RegisterCombatComponents(hl::ComponentRegistry& registry);

}  // namespace game
