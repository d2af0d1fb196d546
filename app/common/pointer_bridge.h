#pragma once

#include "engine/input/input_system.h"

namespace app {

// The mouse or the first touch as the game's one finger. Positions come in framebuffer pixels
// from the bottom-left. A drag cut short by the window losing focus, being minimised or the
// page going hidden lifts the finger where it last was, and the release that may follow is
// not a second one.
class PointerBridge {
 public:
  explicit PointerBridge(hl::InputSystem& input) : input_(input) {}

  void Press(float x, float y) {
    At(x, y);
    if (down_) return;
    down_ = true;
    input_.PointerDown(x_, y_);
  }
  void Move(float x, float y) {
    At(x, y);
    if (down_) input_.PointerMove(x_, y_);
  }
  void Release(float x, float y) {
    At(x, y);
    Lift();
  }
  // The window lost the focus or was minimised.
  void Lift() {
    if (!down_) return;
    down_ = false;
    input_.PointerUp(x_, y_);
  }
  bool down() const { return down_; }

 private:
  void At(float x, float y) {
    x_ = x;
    y_ = y;
  }

  hl::InputSystem& input_;
  bool down_ = false;
  float x_ = 0.f;
  float y_ = 0.f;
};

}  // namespace app
