#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/input/input_script.h"

namespace hl {

class Scene;

// Plays a parsed input script into a scene: call FeedNextFrame before each Step, and the
// events of the frame about to run (and any earlier ones not yet fed) reach its input.
class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

  void FeedNextFrame(Scene& scene);
  // Every event has been fed.
  bool finished() const { return line_ >= script_.lines.size(); }

 private:
  InputScript script_;
  std::size_t line_ = 0;
  std::uint64_t event_ = 0;  // within the current line
};

}  // namespace hl
