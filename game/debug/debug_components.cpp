/*
 * Enters the debug buttons and the frame-rate label into the registry, one class at a time.
 */
#include "game/debug/debug_components.h"

#include "game/debug/debug_tools.h"

namespace game {

void RegisterDebugComponents(hl::ComponentRegistry& registry) {
  registry.Register<DebugAddCoin>();
  registry.Register<BagButton>();
  registry.Register<DebugResetGame>();
  registry.Register<DebugSwitchChara>();
  registry.Register<FPSUI>();
}

}  // namespace game
