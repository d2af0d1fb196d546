#pragma once

#include "engine/content/component_registry.h"

namespace game {

// The coins' and locks' components, by the names the scene and templates use.
void RegisterProgressionComponents(hl::ComponentRegistry& registry);

}  // namespace game
