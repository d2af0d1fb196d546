#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace hl {

struct UiDrawList;
struct FrameStats;

// Draws the interface toolkit's draw list over the world: sprites from the sprite atlas,
// labels from the glyph atlas's distance field (crisp at any size, with their outline),
// world items through the camera, screen items in pixels. Needs a current GLES 3.0 context.
class GlInterface {
 public:
  // The atlases' pictures come from "UI/" in `assetsRoot`; a missing one is one line in
  // `note` and its quads draw as flat colour. Empty, with `why` set, when the shaders fail.
  static std::unique_ptr<GlInterface> Create(const std::filesystem::path& assetsRoot, std::string& why,
                                             std::string& note);
  ~GlInterface();
  GlInterface(const GlInterface&) = delete;
  GlInterface& operator=(const GlInterface&) = delete;

  void Draw(const UiDrawList& list, const Mat4& worldViewProjection, int width, int height, FrameStats& stats);

 private:
  struct Gpu;
  explicit GlInterface(std::unique_ptr<Gpu> gpu);
  std::unique_ptr<Gpu> gpu_;
};

}  // namespace hl
