/*
 * Makes the harvest components known to the component registry, one Register call per class.
 */
#include "game/resources/resource_components.h"

#include "game/resources/fishing.h"
#include "game/resources/products.h"
#include "game/resources/shake_tweener.h"
#include "game/resources/the_apple_tree.h"
#include "game/resources/the_chicken.h"
#include "game/resources/the_chicken_meat.h"
#include "game/resources/the_stone.h"
#include "game/resources/the_tree.h"
#include "game/resources/the_tree_for_wood.h"
#include "game/resources/timed_removal.h"
#include "game/resources/tree_crashing.h"

namespace game {

// PoppingProduct is absent because its item() is pure virtual and it cannot be created; TheApple,
// TheWood and TheCrystal stand for it. Tree and TreeCrashing share one header but are separate
// entries. TheChikenMeat is spelled as the class is, and the class name is what it is registered
// by.
void RegisterResourceComponents(hl::ComponentRegistry& registry) {
  registry.Register<TheTree>();
  registry.Register<TheAppleTree>();
  registry.Register<TheStone>();
  registry.Register<TheTreeForWood>();
  registry.Register<TheApple>();
  registry.Register<TheWood>();
  registry.Register<TheCrystal>();
  registry.Register<TheFruit>();
  registry.Register<TheField>();
  registry.Register<SeedingEffect>();
  registry.Register<TreeCrashing>();
  registry.Register<Tree>();
  registry.Register<ShakeTweener>();
  registry.Register<TimedRemoval>();
  registry.Register<TheChicken>();
  registry.Register<TheChikenMeat>();
  registry.Register<TheFish>();
}

}  // namespace game
