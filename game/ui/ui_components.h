#pragma once

#include "engine/content/component_registry.h"

namespace game {

// The game's screens: button base, close buttons, language switchers, sprite animations and
// banners; the bag, fireplace and heal boxes; the upgrade window.
void RegisterScreenComponents(hl::ComponentRegistry& registry);

}  // namespace game
