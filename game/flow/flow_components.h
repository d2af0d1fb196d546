#pragma once

#include "engine/content/component_registry.h"

namespace game {

// The start-up root, the game manager, the panels' close button, story, loading and title,
// by their class names.
void RegisterFlowComponents(hl::ComponentRegistry& registry);

}  // namespace game
