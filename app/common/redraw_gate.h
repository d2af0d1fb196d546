#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace hl {
class Scene;
}

namespace app {

// Tells a front end whether a frame must be drawn, or whether the picture already on screen
// is the one the scene would draw now: nothing in the interface's draw list changed, and the
// world is either hidden under a cover over the whole screen or stands still (no game time
// passed: the bag, the upgrades and the settings stop it) under the same camera. A still
// screen then costs nothing but the game's own steps, which run on as before.
class RedrawGate {
 public:
  // Call once a frame, after its steps; true when the frame is to be drawn (and counted as
  // the picture on screen from then on).
  bool Due(hl::Scene& scene, int width, int height);
  // The picture on screen was lost (a fresh GL context, a window uncovered): draw the next frame.
  void Invalidate() { shown_ = false; }

 private:
  bool shown_ = false;
  int width_ = 0, height_ = 0;
  std::uint64_t interface_ = 0;
  bool worldHidden_ = false;
  double gameTime_ = 0.0;
  hl::Mat4 view_{1.f}, projection_{1.f};
};

}  // namespace app
