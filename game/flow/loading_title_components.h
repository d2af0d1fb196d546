#pragma once

#include "engine/content/component_registry.h"

namespace game {

// The loading cover, the title layer and its settings switches.
void RegisterLoadingTitleComponents(hl::ComponentRegistry& registry);

}  // namespace game
