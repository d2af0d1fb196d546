#pragma once

#include "engine/content/component_registry.h"

namespace game {

// The island's enemies, harvestable nodes, products and breakable trees.
void RegisterIslandComponents(hl::ComponentRegistry& registry);

}  // namespace game
