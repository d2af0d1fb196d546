/*
 * Checks two moving hints against the clock: a texture that slides along an arrow and a hand that
 * follows a path. Both are driven by fixed steps, 60 to the second, so positions can be compared
 * with times. The small rig joins an arrow to its renderer and reads the sliding offset back from
 * the material.
 */
#include <doctest/doctest.h>

#include <cmath>

#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "game/ui/tutorial_pointers.h"

namespace {

struct Band {
  explicit Band(float speedY, float lengthZ) {
    hl::GameObject* object = scene.CreateGameObject("Arrow");
    object->transform().SetLocalScale({1.f, 1.f, lengthZ});
    renderer = object->AddComponent<hl::MeshRenderer>();
    arrow = object->AddComponent<game::ArrowTUT>();
    arrow->arrow = renderer;
    arrow->ForceDirection = {0.f, speedY, 0.f};
  }
  float Offset() const { return renderer->material().GetTextureOffset("_MainTex").y; }

  hl::Scene scene;
  hl::MeshRenderer* renderer = nullptr;
  game::ArrowTUT* arrow = nullptr;
};

}  // namespace

TEST_CASE("the arrows crawl at 0.265 pattern lengths a second times the speed, the shown offset trailing") {
  struct Case {
    float speedY;
    float lengthZ;
  };
  const Case cases[] = {{1.f, 1.f}, {-2.f, 3.f}, {0.f, 2.f}};
  for (const Case& c : cases) {
    CAPTURE(c.speedY);
    Band band(c.speedY, c.lengthZ);
    band.scene.Step(1);
    const float early = band.Offset();
    band.scene.Step(599);
    // 600 steps are 10 s, so speed -2 gives -5.3: the sign of the speed does not matter. The
    // counter holds the distance as a positive number, the texture offset as a negative one.
    const float target = -0.265f * 10.f * std::fabs(c.speedY);
    CHECK(band.arrow->inceaseOffsetY == doctest::Approx(-target).epsilon(0.01));
    // Trailing by the smoothing: a few frames of crawl behind the target, never ahead.
    CHECK(band.Offset() >= target - 1e-4f);
    CHECK(band.Offset() == doctest::Approx(target).epsilon(0.01));
    CHECK(std::fabs(early) <= std::fabs(band.Offset()));
    CHECK(band.renderer->material().GetTextureScale("_MainTex").x == 1.f);
    // The pattern repeats twice per unit of length, so a band of length 3 needs a scale of 6.
    CHECK(band.renderer->material().GetTextureScale("_MainTex").y == 2.f * c.lengthZ);
  }
}

TEST_CASE("the hand traces the path from its first point and starts over every 2 s") {
  hl::Scene scene;
  hl::GameObject* root = scene.CreateGameObject("DragTutorial");
  hl::GameObject* hand = scene.CreateGameObject("Hand");
  const hl::Vec3 points[] = {{0.f, 0.f, 0.f}, {100.f, 0.f, 0.f}, {100.f, 100.f, 0.f}};
  auto* drag = root->AddComponent<game::DragTUT>();
  drag->handObject = hand;
  for (const hl::Vec3& p : points) {
    hl::GameObject* point = scene.CreateGameObject("Point");
    point->transform().SetLocalPosition(p);
    drag->PathList.push_back(point);
  }
  scene.Step(1);
  CHECK(glm::distance(hand->transform().localPosition(), points[0]) < 5.f);
  scene.Step(59);
  const hl::Vec3 middle = hand->transform().localPosition();
  CHECK(glm::distance(middle, points[0]) > 50.f);
  // Step 121 is one step into the second lap, as step 1 was into the first. Step 181, checked
  // last, is one step past the middle, which the tolerance of 5 allows for.
  scene.Step(61);
  CHECK(glm::distance(hand->transform().localPosition(), points[0]) < 5.f);
  scene.Step(60);
  CHECK(glm::distance(hand->transform().localPosition(), middle) < 5.f);
}
