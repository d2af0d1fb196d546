#pragma once

#include "engine/content/component_registry.h"

namespace game {

// The debug buttons and the frame-rate label, by their class names.
void RegisterDebugComponents(hl::ComponentRegistry& registry);

}  // namespace game
