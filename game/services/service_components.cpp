/*
 * Registers the ad and analytics components with the registry the caller passes in.
 */
#include "game/services/service_components.h"

#include "game/services/ad_manager.h"

namespace game {

void RegisterServiceComponents(hl::ComponentRegistry& registry) {
  registry.Register<AdManager>();
  registry.Register<InitTracking>();
}

}  // namespace game
