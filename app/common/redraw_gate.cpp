#include "app/common/redraw_gate.h"

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"

namespace app {

bool RedrawGate::Due(hl::Scene& scene, int width, int height) {
  const hl::UiDrawList& list = hl::UiSystem::Of(scene).drawList();
  const hl::Camera* camera = hl::Camera::main();
  const hl::Mat4 view = camera ? camera->worldToCameraMatrix() : hl::Mat4{1.f};
  const hl::Mat4 projection = camera ? camera->projectionMatrix() : hl::Mat4{1.f};
  const bool worldStill =
      list.covered || (worldHidden_ == list.covered && scene.time() == gameTime_ && view == view_ && projection == projection_);
  const bool same = shown_ && width == width_ && height == height_ && list.shownVersion == interface_ && worldStill;
  shown_ = true;
  width_ = width;
  height_ = height;
  interface_ = list.shownVersion;
  worldHidden_ = list.covered;
  gameTime_ = scene.time();
  view_ = view;
  projection_ = projection;
  return !same;
}

}  // namespace app
