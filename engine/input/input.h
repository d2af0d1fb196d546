#pragma once

#include "engine/core/math.h"
#include "engine/input/input_system.h"

namespace hl {

// The current scene's pointer, as components read it. Only button 0 exists: the mouse's
// first button or the first finger; other buttons read as never pressed.
struct Input {
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // Pixels from the bottom-left of the screen; z is 0.
  static Vec3 mousePosition();
  static int touchCount();
  // The touch at `index` (only 0 exists while touchCount() is 1); out of range, a log line
  // and an ended touch at the pointer's position.
  static Touch GetTouch(int index);
  // The current scene's input, for front ends that feed it.
  static InputSystem& System();
};

}  // namespace hl
