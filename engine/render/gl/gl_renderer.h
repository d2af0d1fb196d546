#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/gl/world_batch.h"
#include "engine/ui/draw_list.h"

namespace hl {

class Camera;
class GlInterface;
class Scene;
struct Color;

struct FrameStats {
  int drawCalls = 0;
  int stateChanges = 0;  // program, blend and depth-write switches
  std::size_t triangles = 0;
};

// Draws a scene through its main camera into the bound framebuffer with GLES 3.0 (the same
// calls serve WebGL2). Needs a current context for its whole life.
class GlRenderer {
 public:
  // Empty, with `why` set, when the context lacks what the shaders need.
  static std::unique_ptr<GlRenderer> Create(std::string& why);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // The whole framebuffer of `width` x `height` pixels. Without a main camera the frame is
  // cleared to the sea-fog colour.
  FrameStats Render(Scene& scene, int width, int height);

  // Draws the interface toolkit's draw list over the world from now on, with the atlas
  // pictures in `assetsRoot`/UI. False, with `why` set, when its shaders fail; an atlas
  // picture that cannot be read is a line in `note` and its parts show as flat colour.
  bool DrawInterface(const std::filesystem::path& assetsRoot, std::string& why, std::string& note);

  // Draws the world into a target of its own, of at most `pixels` pixels (0: the world goes
  // straight onto the framebuffer at its own size), with `samples` to a pixel for smooth edges;
  // the picture is then stretched over the framebuffer and the interface drawn at its pixels.
  void SetWorldTarget(long pixels, int samples);

  // While held (`under` not empty: the object path of a story over the frozen world), the
  // world's target keeps the picture last drawn into it, and the interface outside `under`
  // its look of that frame; each frame then copies them, as long as the camera stays where it
  // was, and draws the interface under `under` fresh over them.
  void HoldWorld(std::string under) { holdUnder_ = std::move(under); }

  const WorldBatch& lastBatch() const { return batch_; }

 private:
  struct Gpu;
  explicit GlRenderer(std::unique_ptr<Gpu> gpu);

  std::unique_ptr<Gpu> gpu_;
  std::unique_ptr<GlInterface> interface_;
  void DrawWorld(const Camera& camera, Scene& scene, const Color& sky, FrameStats& stats);

  WorldBatcher batcher_;
  WorldBatch batch_;
  long worldPixels_ = 0;
  int worldSamples_ = 0;
  std::string holdUnder_;
  // The world's target holds the picture drawn through this camera.
  bool kept_ = false, keptHeld_ = false;
  Mat4 keptView_{1.f}, keptProjection_{1.f};
  // The interface outside the held path as it stood when the held picture was drawn, and the
  // list drawn over that picture: those items and the ones under the path this frame.
  UiDrawList keptPieces_, heldList_;
};

}  // namespace hl
