#pragma once

#include "engine/content/component_registry.h"

namespace game {

// The ad facade and the analytics start-up, by their class names.
void RegisterServiceComponents(hl::ComponentRegistry& registry);

}  // namespace game
