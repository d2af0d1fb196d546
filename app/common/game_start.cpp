/*
 * Brings a scene from empty to playable in a fixed order: component types, scene loader and build
 * list, application start, then an immediate load of the first scene.
 */
#include "app/common/game_start.h"

#include <utility>

#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/scene_file.h"
#include "engine/core/scene.h"
#include "game/flow/application_start.h"
#include "game/foundation/scene_name.h"
#include "game/game_components.h"

namespace app {

bool StartGame(hl::Scene& scene, std::vector<std::string> buildList, int& contentFaults, std::string& error) {
  hl::RegisterEngineComponents(hl::ComponentRegistry::Instance());
  game::RegisterGameComponents(hl::ComponentRegistry::Instance());
  // Faults are counted through this pointer into the caller's variable; nothing here zeroes it, so
  // it must come in as 0.
  scene.SetSceneLoader(hl::ContentSceneLoader(&contentFaults));
  scene.SetBuildList(std::move(buildList));

  // The persistent root exists, its children initialised, before any scene object wakes.
  game::StartApplication();
  const std::string first(game::SceneName::GAME);
  if (!scene.LoadSceneNow(first)) {
    error = "the scene " + first + " could not be loaded from " + hl::SceneFileOf(first);
    return false;
  }
  // A scene that loaded can still have faults, and a single one refuses the start.
  if (contentFaults > 0) {
    error = "the scene " + first + " (" + hl::SceneFileOf(first) + ") or a template it places has " +
            std::to_string(contentFaults) + (contentFaults == 1 ? " fault" : " faults") + ", named above";
    return false;
  }
  return true;
}

}  // namespace app
