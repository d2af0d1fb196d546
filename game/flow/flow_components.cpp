#include "game/flow/flow_components.h"

#include "game/flow/bgm_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/loading_manager.h"
#include "game/flow/native_plugin.h"
#include "game/flow/se_manager.h"
#include "game/flow/story_manager.h"
#include "game/flow/title_manager.h"

namespace game {

void RegisterFlowComponents(hl::ComponentRegistry& registry) {
  registry.Register<GameManager>();
  registry.Register<BGMManager>();
  registry.Register<SEManager>();
  registry.Register<NativePlugin>();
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
