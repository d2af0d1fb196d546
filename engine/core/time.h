/*
 * Static shorthands that look up Scene::Current() on every call and pass the request on. They hold
 * no state, so a changed time scale, frame rate or quit request goes to the scene that is current
 * at that moment, and later reads follow whichever scene is current then.
 */
#pragma once

#include <cstdint>

#include "engine/core/scene.h"

namespace hl {

// The current scene's clock, as components read it.
struct Time {
  static float deltaTime() { return Scene::Current().deltaTime(); }
  static float unscaledDeltaTime() { return Scene::Current().unscaledDeltaTime(); }
  static float timeScale() { return Scene::Current().timeScale(); }
  static void SetTimeScale(float scale) { Scene::Current().SetTimeScale(scale); }
  static std::uint64_t frameCount() { return Scene::Current().frameCount(); }
  static double time() { return Scene::Current().time(); }
  static double unscaledTime() { return Scene::Current().unscaledTime(); }
  static double realtimeSinceStartup() { return Scene::Current().realtimeSinceStartup(); }
};

struct Application {
  static int targetFrameRate() { return Scene::Current().targetFrameRate(); }
  static void SetTargetFrameRate(int fps) { Scene::Current().SetTargetFrameRate(fps); }
  static void Quit() { Scene::Current().RequestQuit(); }
};

}  // namespace hl
