/*
 * Wraps the scene's loading calls, remembers the names around the latest LoadScene and passes each
 * loaded scene's build index on to OnLoadedScene.
 */
#include "game/foundation/scene_navigator.h"

namespace game {

void SceneNavigator::Init() {
  SingletonComponent::Init();
  // The callback holds a handle, so a load that finishes after this component is destroyed raises
  // nothing.
  scene().sceneLoaded.Add([self = hl::Handle<SceneNavigator>(this)](const std::string&, int buildIndex) {
    if (self) self->OnLoadedScene.Invoke(buildIndex);
  });
}

void SceneNavigator::LoadScene(const std::string& sceneName) {
  _afterSceneName = sceneName;
  // Read before the load is requested, so it names the scene being left.
  _beforeSceneName = scene().activeSceneName();
  scene().LoadScene(sceneName);
}

void SceneNavigator::AddScene(const std::string& sceneName) { scene().LoadScene(sceneName, true); }

const std::string& SceneNavigator::CurrentSceneName() const { return scene().activeSceneName(); }

int SceneNavigator::CurrentSceneNo() const { return scene().activeSceneIndex(); }

void SceneNavigator::Fields(hl::FieldVisitor& fields) {
  SingletonComponent::Fields(fields);
  fields.Field("_afterSceneName", _afterSceneName);
  fields.Field("_beforeSceneName", _beforeSceneName);
}

}  // namespace game
