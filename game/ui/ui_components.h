#pragma once

#include "engine/content/component_registry.h"

namespace game {

// Buttons, screen adjusters, tutorial pointers, localized labels and banners, by their class names.
void RegisterUiComponents(hl::ComponentRegistry& registry);

}  // namespace game
