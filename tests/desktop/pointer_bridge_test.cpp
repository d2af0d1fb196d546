#include <doctest/doctest.h>

#include "app/common/pointer_bridge.h"
#include "engine/core/scene.h"

using app::PointerBridge;

TEST_CASE("a drag cut short by losing the window lifts the finger where it was, once") {
  hl::Scene scene;
  hl::InputSystem& input = scene.System<hl::InputSystem>();
  PointerBridge mouse(input);
  mouse.Move(10.f, 10.f);  // hovering is no touch
  scene.Step();
  CHECK_FALSE(input.held());

  mouse.Press(100.f, 200.f);
  scene.Step();
  CHECK(input.pressedThisFrame());
  mouse.Move(150.f, 260.f);
  scene.Step();
  CHECK(input.held());
  CHECK(input.position() == hl::Vec2(150.f, 260.f));

  mouse.Lift();  // focus lost mid-drag
  scene.Step();
  CHECK(input.releasedThisFrame());
  CHECK(input.position() == hl::Vec2(150.f, 260.f));
  mouse.Release(300.f, 300.f);  // the button's own release, later
  mouse.Move(310.f, 310.f);
  scene.Step();
  CHECK_FALSE(input.releasedThisFrame());
  CHECK_FALSE(input.held());

  mouse.Press(50.f, 60.f);  // back in the window, a new touch works
  scene.Step();
  CHECK(input.pressedThisFrame());
  CHECK(input.position() == hl::Vec2(50.f, 60.f));
}
