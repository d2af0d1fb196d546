#pragma once

#include "engine/content/component_registry.h"

namespace game {

// The game manager, music, sound, vibration, story, loading and title components, by their class names.
void RegisterFlowComponents(hl::ComponentRegistry& registry);

}  // namespace game
