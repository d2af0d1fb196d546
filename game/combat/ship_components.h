#pragma once

#include "engine/content/component_registry.h"

namespace game {

// The sea: the hero's ship, enemy ships and rockets.
void RegisterShipComponents(hl::ComponentRegistry& registry);

}  // namespace game
