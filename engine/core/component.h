#pragma once

#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace hl {

class Collider;
class GameObject;
class Scene;
class Transform;

// Behaviour attached to a game object. The scene calls its hooks:
// Awake once when the object is first active, OnEnable/OnDisable as it turns on and off,
// Start before its first Update, Update and LateUpdate every frame, OnDestroy at the end.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // Its destruction has begun: it gets no more hooks and is gone at the end of the frame.
  bool destroyed() const { return destroyed_; }

  template <class T>
  T* GetComponent() const;

  // Timed routines run from the frame loop; they are dropped without resuming when
  // this component's object is deactivated or destroyed.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

  virtual void Fields(FieldVisitor& fields);
  // What is wrong with the values its file gave it that only shows once every object and field
  // of the file is in place (a button sending a message its target does not take), as "field
  // \"name\": why"; empty when nothing is. Loading reports it as a fault naming file and object.
  virtual std::string ContentFault() const { return {}; }

  // Hooks, called by the scene.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The scene stops calling these on a component whose class leaves them out: it learns
  // that from the first call reaching them here.
  virtual void Update() { updates_ = false; }
  virtual void LateUpdate() { lateUpdates_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Scene;

  GameObject* owner_ = nullptr;
  std::size_t slot_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool updates_ = true;
  bool lateUpdates_ = true;
};

}  // namespace hl
