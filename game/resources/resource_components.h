#pragma once

#include "engine/content/component_registry.h"

namespace game {

// Trees, stones, fields, chickens and fish with what they drop, by their class names.
void RegisterResourceComponents(hl::ComponentRegistry& registry);

}  // namespace game
