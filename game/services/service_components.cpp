#include "game/services/service_components.h"

#include "game/services/applovin_manager.h"
#include "game/services/debug_tools.h"

namespace game {

void RegisterServiceComponents(hl::ComponentRegistry& registry) {
  registry.Register<ApplovinManager>();
  registry.Register<InitTracking>();
  registry.Register<DebugAddCoin>();
  registry.Register<BagButton>();
  registry.Register<DebugResetGame>();
  registry.Register<DebugSwitchChara>();
  registry.Register<FPSUI>();
}

}  // namespace game
