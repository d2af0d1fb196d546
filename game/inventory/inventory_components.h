#pragma once

#include "engine/content/component_registry.h"

namespace game {

// The bag, the fire place, cooked dishes and heal boxes, by their class names.
void RegisterInventoryComponents(hl::ComponentRegistry& registry);

}  // namespace game
