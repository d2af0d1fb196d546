/*
 * Checks the persistent MainManager root on a bare scene without real content. One case creates it
 * before any scene loads, then loads Game twice and follows the navigator's reports; the other
 * counts save lines in the log around pause, resume and quit. Both start from a FreshStore, since
 * the store and the UserData cache are shared between cases.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/store/save_store.h"
#include "game/audio/bgm_manager.h"
#include "game/audio/se_manager.h"
#include "game/flow/main_manager.h"
#include "game/foundation/scene_navigator.h"
#include "game/foundation/user_data.h"

namespace {

using namespace hl;

struct FreshStore {
  FreshStore() {
    SaveStore::UseBackend(nullptr);
    game::detail::ResetUserDataCache();
  }
  ~FreshStore() { SaveStore::UseBackend(nullptr); }
};

std::vector<std::string> ChildNames(GameObject& object) {
  std::vector<std::string> names;
  for (Transform* child : object.transform().children()) names.push_back(child->gameObject().name());
  return names;
}

// Takes the place of a scene file: one object called name plus Content appears, so Game gives
// GameContent, and loading always succeeds.
bool LoadEmptyScene(Scene& scene, const std::string& name) {
  scene.CreateGameObject(name + "Content");
  return true;
}

}  // namespace

TEST_CASE("the root exists with its children before the first scene loads, and outlives scene loads") {
  FreshStore store;
  Scene scene;
  scene.SetBuildList({"Game"});
  scene.SetSceneLoader(LoadEmptyScene);
  // Starting from 0 makes the later check for 1 prove that creating the root sets the time scale.
  scene.SetTimeScale(0.f);

  LogCapture quiet;  // no audio folders here
  game::MainManager::CreateSelf();
  GameObject* root = scene.Find("MainManager");
  REQUIRE(root);
  CHECK(ChildNames(*root) == std::vector<std::string>{"SceneNavigator", "AudioManager", "AnalyticController"});
  CHECK(game::MainManager::Instance() == root->GetComponent<game::MainManager>());
  GameObject& audio = root->transform().Find("AudioManager")->gameObject();
  // -1 means not found, so the two checks below also demand that both managers exist, with the
  // music manager first.
  int bgmAt = -1;
  int seAt = -1;
  for (std::size_t i = 0; i < audio.components().size(); ++i) {
    if (dynamic_cast<game::BGMManager*>(audio.components()[i].get())) bgmAt = static_cast<int>(i);
    if (dynamic_cast<game::SEManager*>(audio.components()[i].get())) seAt = static_cast<int>(i);
  }
  CHECK(bgmAt >= 0);
  CHECK(seAt > bgmAt);
  CHECK(game::BGMManager::Instance() == audio.GetComponent<game::BGMManager>());
  CHECK(game::SEManager::Instance() == audio.GetComponent<game::SEManager>());
  CHECK(Time::timeScale() == 1.f);
  CHECK(Application::targetFrameRate() == 60);
  CHECK(SaveStore::GetInt("Chara_0_Unlocked", 0) == 1);

  std::vector<int> loaded;
  game::SceneNavigator::Instance()->OnLoadedScene.Add([&](int index) { loaded.push_back(index); });
  // The scene is loaded once directly and once through the navigator, and both must report index
  // 0, the one entry in the build list.
  REQUIRE(scene.LoadSceneNow("Game"));
  game::SceneNavigator::Instance()->LoadScene("Game");
  scene.Step();
  CHECK(loaded == std::vector<int>{0, 0});
  CHECK(scene.Find("MainManager") == root);
  CHECK(scene.Find("GameContent"));
  CHECK(game::SceneNavigator::Instance()->CurrentSceneName() == "Game");
  CHECK(game::SceneNavigator::Instance()->CurrentSceneNo() == 0);
  CHECK(game::SceneNavigator::Instance()->BeforeSceneName() == "Game");
  // Two loads made two GameContent objects; a count of 5 shows the first went with its scene.
  CHECK(scene.objects().size() == 5);  // the root, its three children, one scene object
}

TEST_CASE("pausing saves every time, resuming saves nothing, quitting saves") {
  FreshStore store;
  Scene scene;
  LogCapture log;
  game::MainManager::CreateSelf();
  // Drops whatever creating the root logged, so the counts below start from zero.
  log.Clear();
  scene.Pause(true);
  scene.Pause(true);
  CHECK(log.Count("UserData.Save") == 2);
  scene.Pause(false);
  CHECK(log.Count("UserData.Save") == 2);
  CHECK(SaveStore::HasKey("IS_MUTE_KEY"));
  scene.Quit();
  CHECK(log.Count("UserData.Save") == 3);
}
