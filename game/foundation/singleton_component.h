#pragma once

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/type_name.h"
#include "engine/log/debug.h"
#include "game/foundation/component_with_init.h"

namespace game {

// A scene component with one live instance, found on first use and initialised once.
// The cached instance reads empty after its object is destroyed, so after a scene reload
// the next access finds the new one.
template <class T>
class SingletonComponent : public ComponentWithInit {
 public:
  static T* Instance() {
    if (T* cached = instance_.get()) return cached;
    T* found = hl::Scene::Current().FindObjectOfType<T>();
    if (!found) {
      hl::Debug::LogError(hl::TypeName<T>() + " is nothing");
      return nullptr;
    }
    instance_ = found;
    found->InitIfNeeded();
    return found;
  }

 protected:
  void Awake() override {
    if (Instance() != static_cast<T*>(this)) hl::Debug::LogError(hl::TypeName<T>() + " is duplicated");
  }

 private:
  static inline hl::Handle<T> instance_;
};

}  // namespace game
