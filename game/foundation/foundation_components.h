#pragma once

#include "engine/content/component_registry.h"

namespace game {

// The scene switching and delayed-call components, by their class names.
void RegisterFoundationComponents(hl::ComponentRegistry& registry);

}  // namespace game
