#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
  // the picture on screen from then on). `heldUnder`, when not empty, is the object path of
  // the interface drawn over a held picture of everything else (a story over the frozen
  // world): game time passing and the interface outside it then change nothing shown.
  bool Due(hl::Scene& scene, int width, int height, std::string_view heldUnder = {});
  // The picture on screen was lost (a fresh GL context, a window uncovered): draw the next frame.
  void Invalidate() { shown_ = false; }

 private:
  bool shown_ = false;
  int width_ = 0, height_ = 0;
  std::uint64_t interface_ = 0;
  bool worldHidden_ = false;
  std::string heldUnder_;
  std::uint64_t over_ = 0;  // what the interface over the held picture showed
  double gameTime_ = 0.0;
  hl::Mat4 view_{1.f}, projection_{1.f};
};

// The object path of the story while one is shown over the world, else empty. Its
// characters, ship and enemies stand still under it (game time runs on, for the story's own
// waits), so the front ends hold the last picture of all but the story and draw the story
// alone over it.
std::string ShownStoryPath();

}  // namespace app
