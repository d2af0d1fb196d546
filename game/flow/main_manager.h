#pragma once

#include "game/foundation/singleton_component.h"

namespace game {

// The persistent root: created before the first scene loads, it fixes the frame rate and
// time scale, owns the services that live for the whole run, and saves the cached settings
// whenever the application is paused or closed.
class MainManager : public SingletonComponent<MainManager> {
 public:
  static void CreateSelf();

  bool IsShowingAds() const { return false; }

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 protected:
  void Init() override;
};

}  // namespace game
