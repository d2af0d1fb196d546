/*
 * Compares what the scene would show now with what the last call recorded, so an unchanged frame
 * need not be drawn. Normally the draw list's version stands for the interface; while a picture is
 * held, a hash of the items under one path takes its place, so changes outside that path do not
 * count.
 */
#include "app/common/redraw_gate.h"

#include <algorithm>
#include <cstring>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "game/flow/game_manager.h"

namespace app {
namespace {

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) { return (hash ^ value) * 1099511628211ull; }

// Hashes the bit pattern, so 0.0 and -0.0 count as different, which costs at most a needless
// redraw.
std::uint64_t MixFloat(std::uint64_t hash, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return Mix(hash, bits);
}

// What the items under `path` show: their quads, colours and text looks.
std::uint64_t Signature(const hl::UiDrawList& list, std::string_view path) {
  std::uint64_t h = 14695981039346656037ull;
  for (std::size_t i = list.firstShown; i < list.items.size(); ++i) {
    const hl::UiDrawItem& item = list.items[i];
    if (!hl::UiItemUnder(item, path)) continue;
    // The kind is shifted above the low eight bits to share one value with the texture: kind 2
    // with texture 3 gives 515.
    h = Mix(h, static_cast<std::uint64_t>(item.kind) << 8 | static_cast<std::uint64_t>(item.texture));
    for (const float f : {item.fontSize, item.outlineWidth}) h = MixFloat(h, f);
    const std::size_t end = std::min(item.firstQuad + item.quadCount, list.quads.size());
    h = Mix(h, end - item.firstQuad);
    for (std::size_t q = item.firstQuad; q < end; ++q) {
      const hl::UiQuad& quad = list.quads[q];
      for (int c = 0; c < 4; ++c)
        for (const float f : {quad.corners[c].x, quad.corners[c].y, quad.corners[c].z, quad.uv[c].x, quad.uv[c].y})
          h = MixFloat(h, f);
      for (const float f : {quad.color.r, quad.color.g, quad.color.b, quad.color.a}) h = MixFloat(h, f);
    }
  }
  return h;
}

}  // namespace

bool RedrawGate::Due(hl::Scene& scene, int width, int height, std::string_view heldUnder) {
  const hl::UiDrawList& list = hl::UiSystem::Of(scene).drawList();
  const hl::Camera* camera = hl::Camera::main();
  const hl::Mat4 view = camera ? camera->worldToCameraMatrix() : hl::Mat4{1.f};
  const hl::Mat4 projection = camera ? camera->projectionMatrix() : hl::Mat4{1.f};
  // Held twice running, only the interface over the held picture counts.
  const bool held = !heldUnder.empty() && heldUnder == heldUnder_;
  const std::uint64_t over = heldUnder.empty() ? 0 : Signature(list, heldUnder);
  const bool timeStill = scene.time() == gameTime_ || held;
  // A covered world cannot be seen, so its time and camera do not matter. Uncovered, it must have
  // been uncovered at the last call too, or the screen still shows the cover; a held picture
  // waives the game time but not the camera.
  const bool worldStill =
      list.covered || (worldHidden_ == list.covered && timeStill && view == view_ && projection == projection_);
  const bool sameInterface = held ? over == over_ : list.shownVersion == interface_;
  const bool same = shown_ && width == width_ && height == height_ && sameInterface && worldStill;
  // Recorded on every call, so the first call with a new path leaves the hash that the second
  // compares against.
  shown_ = true;
  width_ = width;
  height_ = height;
  interface_ = list.shownVersion;
  worldHidden_ = list.covered;
  heldUnder_ = std::string(heldUnder);
  over_ = over;
  gameTime_ = scene.time();
  view_ = view;
  projection_ = projection;
  return !same;
}

// Also empty when the flag is set but the story object is gone or inactive.
std::string ShownStoryPath() {
  const game::GameManager* manager = game::GameManager::Instance();
  if (!manager || !manager->IsShowStory) return {};
  const hl::GameObject* story = manager->storyManager.get();
  return story && story->activeInHierarchy() ? story->path() : std::string{};
}

}  // namespace app
