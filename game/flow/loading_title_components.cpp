/*
 * Registers the classes one call at a time, so a component added to the cover or title screens
 * needs its own line here before this registry knows it.
 */
#include "game/flow/loading_title_components.h"

#include "game/flow/loading_manager.h"
#include "game/flow/title_manager.h"

namespace game {

void RegisterLoadingTitleComponents(hl::ComponentRegistry& registry) {
  registry.Register<LoadingManager>();
  registry.Register<TitleManager>();
  registry.Register<TitleButtonBGM>();
  registry.Register<TitleButtonSound>();
  registry.Register<TitleButtonVibrate>();
  registry.Register<TitleButtonHelp>();
  registry.Register<TitleButtonPlay>();
  registry.Register<TitleButtonSetting>();
}

}  // namespace game
