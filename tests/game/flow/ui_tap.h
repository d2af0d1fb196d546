#pragma once

#include <doctest/doctest.h>

#include <string>

#include "engine/content/object_path.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"

namespace ui_tap {

// The middle of where the interface shows the element at `path` now, in screen pixels.
inline hl::Vec2 CentreOf(hl::Scene& scene, const std::string& path) {
  hl::GameObject* element = hl::FindObjectByPath(scene, path);
  REQUIRE_MESSAGE(element != nullptr, "no object " << path);
  hl::UiSystem::Of(scene).Refresh();
  const auto rect = hl::UiSystem::ScreenRectOf(*element);
  REQUIRE_MESSAGE(rect.has_value(), path << " is not on screen");
  return {(*rect)[0] + 0.5f * (*rect)[2], (*rect)[1] + 0.5f * (*rect)[3]};
}

// A finger pressed and lifted at a screen point, a frame each.
inline void TapAt(hl::Scene& scene, hl::Vec2 at) {
  auto& input = scene.System<hl::InputSystem>();
  input.PointerDown(at.x, at.y);
  scene.Step();
  input.PointerUp(at.x, at.y);
  scene.Step();
}

// A finger tap on the middle of where the interface shows the element at `path` now.
inline void Tap(hl::Scene& scene, const std::string& path) { TapAt(scene, CentreOf(scene, path)); }

// The game opens behind the loading cover; the player taps its skip button.
inline void SkipLoading(hl::Scene& scene) { Tap(scene, "LoadingCanvas/Loading/ButtonSkip"); }

}  // namespace ui_tap
