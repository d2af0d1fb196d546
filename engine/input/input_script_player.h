#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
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

  // Finds the screen point a tap line names (the centre of an interface element), or nothing.
  using TapTarget = std::function<std::optional<Vec2>(Scene&, const std::string& path)>;
  void SetTapTarget(TapTarget target) { tapTarget_ = std::move(target); }
  // A tap whose element could not be found stops the script: "line N: ..."; empty otherwise.
  const std::string& error() const { return error_; }

 private:
  InputScript script_;
  std::size_t line_ = 0;
  std::uint64_t event_ = 0;  // within the current line
  TapTarget tapTarget_;
  Vec2 tapAt_{0.f};
  std::string error_;
};

}  // namespace hl
