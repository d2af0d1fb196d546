#pragma once

namespace hl {

class Component;
class GameObject;

// A service that the frame loop steps: physics, tweens, audio, input.
// Hooks run in the order the systems were first asked for.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // Before any Start or Update of the frame (input edges, for one).
  virtual void FrameBegin() {}
  // After Start, before Update: physics and trigger callbacks.
  virtual void BeforeUpdate() {}
  // After Update and the timed routines, before LateUpdate: tweens.
  virtual void AfterUpdate() {}
  // After LateUpdate: audio play heads.
  virtual void FrameEnd() {}
  // An object or a component is about to be deleted.
  virtual void OnObjectDestroyed(GameObject&) {}
  virtual void OnComponentDestroyed(Component&) {}
};

}  // namespace hl
