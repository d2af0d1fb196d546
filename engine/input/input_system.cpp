/*
 * Queues raw pointer events and turns them into per-frame state: Feed appends, FrameBegin takes in
 * what one frame may show, and touch() describes the result.
 */
#include "engine/input/input_system.h"

namespace hl {

void InputSystem::Feed(PointerAction action, float x, float y) { queue_.push_back({action, Vec2{x, y}}); }

void InputSystem::FrameBegin() {
  pressed_ = false;
  released_ = false;
  previous_ = position_;
  while (!queue_.empty()) {
    const Raw event = queue_.front();
    // A second press or release waits for the next frame, and everything after it with it.
    const bool press = event.action == PointerAction::Down && !down_;
    const bool release = event.action == PointerAction::Up && down_;
    // Down and up fed together show as pressed in one frame and released in the next, so a quick
    // tap is not lost.
    if ((press || release) && (pressed_ || released_)) break;
    queue_.pop_front();
    position_ = event.at;
    if (press) {
      down_ = true;
      pressed_ = true;
    } else if (release) {
      down_ = false;
      released_ = true;
    }
  }
}

Touch InputSystem::touch() const {
  Touch t;
  t.position = position_;
  // On a press the pointer may have jumped from its last place, which is not a drag.
  t.deltaPosition = pressed_ ? Vec2{0.f} : position_ - previous_;
  if (pressed_) {
    t.phase = TouchPhase::Began;
  } else if (released_) {
    t.phase = TouchPhase::Ended;
  } else if (t.deltaPosition != Vec2{0.f}) {
    t.phase = TouchPhase::Moved;
  } else {
    t.phase = TouchPhase::Stationary;
  }
  return t;
}

}  // namespace hl
