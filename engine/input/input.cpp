/*
 * Answers pointer queries from the InputSystem of the scene current at the call and keeps nothing
 * itself.
 */
#include "engine/input/input.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/log/debug.h"

namespace hl {

InputSystem& Input::System() { return Scene::Current().System<InputSystem>(); }

// The button is tested first, so other buttons never reach the scene.
bool Input::GetMouseButtonDown(int button) { return button == 0 && System().pressedThisFrame(); }
bool Input::GetMouseButton(int button) { return button == 0 && System().held(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && System().releasedThisFrame(); }

Vec3 Input::mousePosition() {
  const Vec2 p = System().position();
  return Vec3{p.x, p.y, 0.f};
}

int Input::touchCount() { return System().touchCount(); }

Touch Input::GetTouch(int index) {
  const InputSystem& input = System();
  if (index >= 0 && index < input.touchCount()) return input.touch();
  Debug::LogError("There is no touch at index " + std::to_string(index));
  Touch ended;
  ended.position = input.position();
  return ended;
}

}  // namespace hl
