/*
 * Adds just two component types to the caller's registry, both of which RegisterGameComponents
 * also registers itself.
 */
#include "game/foundation/foundation_components.h"

#include "game/foundation/invoker.h"
#include "game/foundation/scene_navigator.h"

namespace game {

void RegisterFoundationComponents(hl::ComponentRegistry& registry) {
  registry.Register<SceneNavigator>();
  registry.Register<Invoker>();
}

}  // namespace game
