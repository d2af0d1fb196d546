#pragma once

#include <deque>

#include "engine/core/math.h"
#include "engine/core/scene_system.h"

namespace hl {

enum class PointerAction { Down, Move, Up };

enum class TouchPhase { Began, Moved, Stationary, Ended };

// The primary pointer seen as a touch; positions in pixels from the bottom-left of the screen.
struct Touch {
  int fingerId = 0;
  Vec2 position{0.f};
  // Movement since the previous frame (zero in the frame the touch began).
  Vec2 deltaPosition{0.f};
  TouchPhase phase = TouchPhase::Ended;
};

// The scene's one primary pointer (a mouse's first button or the first finger). Front ends
// feed raw events at any time between frames; at the start of each frame the queued events
// become that frame's state. A frame takes at most one press or release: a press and a
// release that arrive between the same two frames show as a press in one frame and the
// release in the next, so no tap is lost however short it is.
class InputSystem : public SceneSystem {
 public:
  // Coordinates in pixels from the bottom-left of the screen.
  void Feed(PointerAction action, float x, float y);
  void PointerDown(float x, float y) { Feed(PointerAction::Down, x, y); }
  void PointerMove(float x, float y) { Feed(PointerAction::Move, x, y); }
  void PointerUp(float x, float y) { Feed(PointerAction::Up, x, y); }

  void FrameBegin() override;

  // Went down in this frame.
  bool pressedThisFrame() const { return pressed_; }
  // Is down in this frame, the frame it went down included, the frame it went up excluded.
  bool held() const { return down_; }
  // Went up in this frame.
  bool releasedThisFrame() const { return released_; }
  Vec2 position() const { return position_; }
  // 1 while the pointer is down and in the frame it goes up, else 0.
  int touchCount() const { return down_ || released_ ? 1 : 0; }
  Touch touch() const;

 private:
  struct Raw {
    PointerAction action;
    Vec2 at;
  };
  std::deque<Raw> queue_;
  bool down_ = false;
  bool pressed_ = false;
  bool released_ = false;
  Vec2 position_{0.f};
  Vec2 previous_{0.f};
};

}  // namespace hl
