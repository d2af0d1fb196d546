#include "game/services/service_components.h"

#include "game/services/applovin_manager.h"

namespace game {

void RegisterServiceComponents(hl::ComponentRegistry& registry) {
  registry.Register<ApplovinManager>();
  registry.Register<InitTracking>();
}

}  // namespace game
