#pragma once

#include <string>

#include "engine/core/event.h"
#include "game/foundation/singleton_component.h"

namespace game {

// Scene loading for the game, and the build index of every scene that finishes loading.
class SceneNavigator : public SingletonComponent<SceneNavigator> {
 public:
  hl::Event<int> OnLoadedScene;

  void LoadScene(const std::string& sceneName);
  void AddScene(const std::string& sceneName);
  const std::string& CurrentSceneName() const;
  int CurrentSceneNo() const;
  const std::string& BeforeSceneName() const { return _beforeSceneName; }
  const std::string& AfterSceneName() const { return _afterSceneName; }

  void Fields(hl::FieldVisitor& fields) override;

 protected:
  void Init() override;

 private:
  std::string _afterSceneName;
  std::string _beforeSceneName;
};

}  // namespace game
