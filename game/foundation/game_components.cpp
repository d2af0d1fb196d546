/*
 * Fills one registry with the game's component types. Some classes are registered here one by one,
 * while islands, ships, characters, screens, progression and the loading title add theirs through
 * group functions that receive the same registry.
 */
#include "game/foundation/game_components.h"

#include "game/characters/character_components.h"
#include "game/combat/hit_flash.h"
#include "game/combat/island_components.h"
#include "game/combat/ship_components.h"
#include "game/flow/bgm_manager.h"
#include "game/flow/loading_title_components.h"
#include "game/flow/native_plugin.h"
#include "game/flow/se_manager.h"
#include "game/flow/story_manager.h"
#include "game/foundation/invoker.h"
#include "game/foundation/main_manager.h"
#include "game/foundation/scene_navigator.h"
#include "game/services/applovin_manager.h"
#include "game/services/debug_tools.h"
#include "game/ui/storage_notice.h"
#include "game/ui/ui_components.h"
#include "game/progression/clear_effect.h"
#include "game/progression/progression_components.h"

namespace game {

void RegisterGameComponents(hl::ComponentRegistry& registry) {
  registry.Register<MainManager>();
  // This and Invoker below are the two types RegisterFoundationComponents adds, so a registry
  // filled here has them without that call.
  registry.Register<SceneNavigator>();
  registry.Register<ApplovinManager>();
  registry.Register<InitTracking>();
  registry.Register<DebugAddCoin>();
  registry.Register<BagButton>();
  registry.Register<DebugResetGame>();
  registry.Register<DebugSwitchChara>();
  registry.Register<FPSUI>();
  // Invoker::Instance caches only the object it creates itself, so an Invoker placed in a scene is
  // not the one that InvokeDelayed queues on.
  registry.Register<Invoker>();
  registry.Register<BGMManager>();
  registry.Register<SEManager>();
  registry.Register<NativePlugin>();
  registry.Register<StoryManager>();
  registry.Register<ClearEffect>();
  registry.Register<ComingSoonNotice>();
  registry.Register<StorageNotice>();
  registry.Register<HitFlash>();
  RegisterIslandComponents(registry);
  RegisterShipComponents(registry);
  RegisterCharacterComponents(registry);
  RegisterScreenComponents(registry);
  RegisterProgressionComponents(registry);
  RegisterLoadingTitleComponents(registry);
}

}  // namespace game
