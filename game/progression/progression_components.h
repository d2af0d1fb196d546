#pragma once

#include "engine/content/component_registry.h"

namespace game {

// Coins, rewards, island and sea locks, the chapter's end and upgrades, by their class names.
void RegisterProgressionComponents(hl::ComponentRegistry& registry);

}  // namespace game
