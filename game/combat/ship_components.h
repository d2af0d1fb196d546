#pragma once

#include "engine/content/component_registry.h"

namespace game {

// The sea: the hero's ship, its bobbing, enemy ships and rockets.
void RegisterShipComponents(hl::ComponentRegistry& registry);

}  // namespace game
