#pragma once

// The real "Game" scene opened for a benchmark, as a player finds it once the launch cover
// is skipped, and the island's nodes kept as busy as they can be.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/audio_clips.h"
#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/resources.h"
#include "engine/content/scene_file.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/store/save_store.h"
#include "game/flow/application_start.h"
#include "game/flow/game_manager.h"
#include "game/flow/loading_manager.h"
#include "game/foundation/user_data.h"
#include "game/game_components.h"
#include "game/resources/the_apple_tree.h"
#include "game/resources/the_stone.h"
#include "game/resources/the_tree.h"
#include "game/resources/the_tree_for_wood.h"

namespace bench {

// A fresh memory save with the given progress, quiet logs and the game's components; set
// further save values after this and before `OpenGameScene`.
inline void FreshGame(int focusIsland, int storyIndex) {
  hl::Debug::SetEcho(false);
  hl::SaveStore::UseBackend(nullptr);
  game::detail::ResetUserDataCache();
  hl::Resources::SetContentRoot(HL_SOURCE_DIR "/content");
  hl::AudioClips::SetAssetsRoot(HL_SOURCE_DIR "/build/no-assets");
  hl::RegisterEngineComponents(hl::ComponentRegistry::Instance());
  game::RegisterGameComponents(hl::ComponentRegistry::Instance());
  game::UserData::SetFocusIslandIndex(focusIsland);
  game::UserData::SetStoryIndex(storyIndex);
}

// Starts the application, loads the scene and hands over from the launch cover to the game.
// False, with the benchmark marked skipped, when the scene does not load.
inline bool OpenGameScene(benchmark::State& state, hl::Scene& scene) {
  game::StartApplication();
  if (!hl::LoadSceneFile(scene, hl::SceneFileOf("Game"))) {
    state.SkipWithError("the Game scene does not load");
    return false;
  }
  scene.Step();
  if (game::LoadingManager* cover = scene.FindObjectOfType<game::LoadingManager>()) cover->GoToGame();
  scene.Step();
  return true;
}

// Every harvestable node of the scene, each hit whenever it is ready.
struct IslandNodes {
  explicit IslandNodes(const hl::Scene& scene)
      : plants(scene.FindObjectsOfType<game::TheTree>()),
        apples(scene.FindObjectsOfType<game::TheAppleTree>()),
        rocks(scene.FindObjectsOfType<game::TheStone>()),
        woods(scene.FindObjectsOfType<game::TheTreeForWood>()) {}

  void HitWhenReady() const {
    for (game::TheTree* plant : plants) plant->ThuHoach();
    for (game::TheAppleTree* tree : apples) tree->ThuHoach(true);
    for (game::TheStone* rock : rocks) rock->ThuHoach(true);
    for (game::TheTreeForWood* tree : woods) tree->ThuHoach(true);
  }
  double count() const { return static_cast<double>(plants.size() + apples.size() + rocks.size() + woods.size()); }

  std::vector<game::TheTree*> plants;
  std::vector<game::TheAppleTree*> apples;
  std::vector<game::TheStone*> rocks;
  std::vector<game::TheTreeForWood*> woods;
};

}  // namespace bench
