/*
 * Enters the interface components into the registry that the caller owns. Types are listed one by
 * one, so a new component needs its own line here to be registered with the rest.
 */
#include "game/ui/ui_components.h"

#include "game/ui/button_assistant.h"
#include "game/ui/custom_sprite_animation.h"
#include "game/ui/localize.h"
#include "game/ui/save_move_button.h"
#include "game/ui/screen_adjusters.h"
#include "game/ui/storage_notice.h"
#include "game/ui/tutorial_pointers.h"

namespace game {

void RegisterUiComponents(hl::ComponentRegistry& registry) {
  registry.Register<ButtonAssistant>();
  // UIAdjuster itself is not registered, only the three classes built on it; ButtonAssistant is,
  // so a plain button can use it directly as well as serve as SaveMoveButton's base.
  registry.Register<CameraSizeAdjuster>();
  registry.Register<UIPositionAdjuster>();
  registry.Register<UIScaleAdjuster>();
  registry.Register<BarCameraSizeAdjust>();
  registry.Register<TopBarIphoneX>();
  registry.Register<ArrowTUT>();
  registry.Register<DragTUT>();
  registry.Register<LocalizeLabel>();
  registry.Register<FastLocalizeLabel>();
  registry.Register<FastLocalizeWorldText>();
  registry.Register<LocalizeObject>();
  registry.Register<CustomSpriteAnimation>();
  registry.Register<TopBanner>();
  registry.Register<BotBanner>();
  registry.Register<StorageNotice>();
  registry.Register<SaveMoveButton>();
}

}  // namespace game
