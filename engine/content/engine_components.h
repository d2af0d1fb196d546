#pragma once

namespace hl {

class ComponentRegistry;

// Enters the engine's own component types under their class names ("AudioSource", ...).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace hl
