/*
 * Enters the bag, fireplace, dish and heal box components in the registry; a component added to
 * this group needs its own line here to be registered with them.
 */
#include "game/inventory/inventory_components.h"

#include "game/inventory/bag_manager.h"
#include "game/inventory/cooked_dish.h"
#include "game/inventory/heal_box.h"
#include "game/inventory/the_fire_place.h"

namespace game {

void RegisterInventoryComponents(hl::ComponentRegistry& registry) {
  registry.Register<BagManager>();
  registry.Register<MainItem>();
  registry.Register<BagOpenButton>();
  registry.Register<TheFirePlace>();
  registry.Register<CookedDish>();
  registry.Register<TheHealParrent>();
  registry.Register<TheHealBox>();
}

}  // namespace game
