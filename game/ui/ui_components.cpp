#include "game/ui/ui_components.h"

#include "game/inventory/bag_manager.h"
#include "game/inventory/cooked_dish.h"
#include "game/inventory/heal_box.h"
#include "game/inventory/the_fire_place.h"
#include "game/progression/upgrade_manager.h"
#include "game/ui/button_assistant.h"
#include "game/ui/custom_sprite_animation.h"
#include "game/ui/localize.h"
#include "game/ui/screen_adjusters.h"
#include "game/ui/tutorial_pointers.h"

namespace game {

void RegisterScreenComponents(hl::ComponentRegistry& registry) {
  registry.Register<ButtonAssistant>();
  registry.Register<CameraSizeAdjuster>();
  registry.Register<UIPositionAdjuster>();
  registry.Register<UIScaleAdjuster>();
  registry.Register<BarCameraSizeAdjust>();
  registry.Register<TopBarIphoneX>();
  registry.Register<ArrowTUT>();
  registry.Register<DragTUT>();
  registry.Register<CloseButton>();
  registry.Register<LocalizeLabel>();
  registry.Register<FastLocalizeLabel>();
  registry.Register<FastLocalizeWorldText>();
  registry.Register<LocalizeObject>();
  registry.Register<CustomSpriteAnimation>();
  registry.Register<TopBanner>();
  registry.Register<BotBanner>();
  registry.Register<BagManager>();
  registry.Register<MainItem>();
  registry.Register<BagOpenButton>();
  registry.Register<TheFirePlace>();
  registry.Register<CookedDish>();
  registry.Register<TheHealParrent>();
  registry.Register<TheHealBox>();
  registry.Register<UpgradeManager>();
  registry.Register<CharaItem>();
  registry.Register<UpgradeHP>();
  registry.Register<UpgradeAttackPower>();
  registry.Register<UpgradeDefencePower>();
  registry.Register<UpgradeButton>();
}

}  // namespace game
