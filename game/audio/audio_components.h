#pragma once

#include "engine/content/component_registry.h"

namespace game {

// Music, sound effects and the vibration plug-in, by their class names.
void RegisterAudioComponents(hl::ComponentRegistry& registry);

}  // namespace game
