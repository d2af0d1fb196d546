/*
 * Builds the persistent root and hangs the run-long services under it. CreateSelf makes the object
 * and adds the component; Init keeps it across scene loads and adds child objects for navigation,
 * audio and tracking with ads. Pausing and quitting both save the user data.
 */
#include "game/flow/main_manager.h"

#include <string>

#include "engine/core/time.h"
#include "engine/store/save_store.h"
#include "game/audio/bgm_manager.h"
#include "game/audio/se_manager.h"
#include "game/foundation/scene_navigator.h"
#include "game/foundation/scene_object_extension.h"
#include "game/foundation/user_data.h"
#include "game/services/ad_manager.h"

namespace game {

void MainManager::CreateSelf() {
  hl::GameObject* root = hl::Scene::Current().CreateGameObject("MainManager");
  root->AddComponent<MainManager>();
}

void MainManager::Init() {
  SingletonComponent::Init();
  scene().DontDestroyOnLoad(&gameObject());
  hl::Time::SetTimeScale(1.f);
  hl::Application::SetTargetFrameRate(60);
  // The key comes out as "Chara_0_Unlocked"; it is written at every Init, whatever the store held.
  hl::SaveStore::SetInt("Chara_" + std::to_string(0) + "_Unlocked", 1);

  SceneObjectExtension::CreateChild(gameObject(), "SceneNavigator")->AddComponent<SceneNavigator>();
  hl::GameObject* audio = SceneObjectExtension::CreateChild(gameObject(), "AudioManager");
  audio->AddComponent<BGMManager>();
  audio->AddComponent<SEManager>();
  hl::GameObject* analytics = SceneObjectExtension::CreateChild(gameObject(), "AnalyticController");
  analytics->AddComponent<InitTracking>();
  analytics->AddComponent<AdManager>();
}

void MainManager::OnApplicationPause(bool paused) {
  // Resuming arrives here with false and saves nothing.
  if (paused) UserData::Save();
}

void MainManager::OnApplicationQuit() { UserData::Save(); }

}  // namespace game
