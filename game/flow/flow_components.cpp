/*
 * Registers the classes that carry the game from start-up through title and loading into play and
 * its stories. Each title button is a class of its own, so each needs its own call here beside the
 * one for TitleManager.
 */
#include "game/flow/flow_components.h"

#include "game/flow/close_button.h"
#include "game/flow/game_manager.h"
#include "game/flow/loading_manager.h"
#include "game/flow/main_manager.h"
#include "game/flow/story_manager.h"
#include "game/flow/title_manager.h"

namespace game {

void RegisterFlowComponents(hl::ComponentRegistry& registry) {
  registry.Register<MainManager>();
  registry.Register<GameManager>();
  registry.Register<CloseButton>();
  registry.Register<StoryManager>();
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
