#pragma once

#include "engine/content/component_registry.h"

namespace game {

// Enters every game component type under its class name, for scene files, templates and dumps:
// the one place above all subsystems that knows them all.
void RegisterGameComponents(hl::ComponentRegistry& registry);

}  // namespace game
