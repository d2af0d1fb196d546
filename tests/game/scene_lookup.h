#pragma once

// Finding a rig's objects and components by scene path, failing the test when one is missing.
// A rig derives from SceneLookup<Rig> and has a `scene` member; taps go through its interface.

#include <doctest/doctest.h>

#include <string>

#include "engine/content/object_path.h"
#include "engine/core/game_object.h"
#include "tests/game/flow/ui_tap.h"

namespace scene_test {

template <class Rig>
struct SceneLookup {
  // The object at that scene path, active or not.
  hl::GameObject& At(const std::string& path) const {
    hl::GameObject* found = hl::FindObjectByPath(static_cast<const Rig&>(*this).scene, path);
    REQUIRE_MESSAGE(found != nullptr, "no object " << path);
    return *found;
  }
  template <class T>
  T& Get(const std::string& path) const {
    T* found = At(path).template GetComponent<T>();
    REQUIRE_MESSAGE(found != nullptr, "no such component on " << path);
    return *found;
  }
  bool Shown(const std::string& path) const { return At(path).activeInHierarchy(); }

  // Where the interface shows that element now, the middle of its rectangle in pixels.
  hl::Vec2 CentreOf(const std::string& path) { return ui_tap::CentreOf(static_cast<Rig&>(*this).scene, path); }
  // A finger pressed and lifted over the element's middle, a frame each.
  void Tap(const std::string& path) { ui_tap::Tap(static_cast<Rig&>(*this).scene, path); }
};

}  // namespace scene_test
