/*
 * Checks how a camera maps world points to pixels and back, casts rays, supplies drawing matrices,
 * is chosen as the main camera, and loads its settings. The mapping tests hold a ScreenSize while
 * they run, because the camera takes its aspect from the screen. Expected values are worked out by
 * trigonometry from the field of view or orthographic size, independently of the camera's own
 * matrices. One test passes the camera's ray on to the physics raycast, which ties screen, camera
 * and colliders together.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/instantiate.h"
#include "engine/content/scene_file.h"
#include "engine/content/state_dump.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "tests/engine/content_support.h"
#include "tests/engine/render_support.h"

using namespace hl;
using render_test::ScreenSize;

namespace {

// Compares by distance. A NaN in either point makes the comparison false, so it counts as not
// near.
bool Near(Vec3 a, Vec3 b, float tolerance = 1e-3f) { return glm::length(a - b) < tolerance; }

// The default tag lets Camera::main() find the camera; another tag makes one that it must pass
// over.
Camera* PlaceCamera(Scene& scene, Vec3 position, Vec3 euler, const char* tag = Camera::kMainCameraTag) {
  GameObject* object = scene.CreateGameObject("Camera");
  object->SetTag(tag);
  object->transform().SetPosition(position);
  object->transform().SetEulerAngles(euler);
  return object->AddComponent<Camera>();
}

}  // namespace

TEST_CASE("a perspective camera maps the view's edges to the screen's edges, pixels from the bottom-left") {
  ScreenSize screen(640, 1136);
  Scene scene;
  Camera* camera = PlaceCamera(scene, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f});
  camera->SetFieldOfView(60.f);
  // Half of the 60 degree vertical field is 30 degrees, so at depth 10 the view reaches about 5.77
  // up and, after the aspect, about 3.25 sideways.
  const float halfHeight = 10.f * std::tan(glm::radians(30.f));
  const float halfWidth = halfHeight * 640.f / 1136.f;

  struct Case {
    Vec3 world;
    Vec3 screen;
  };
  // The screen z is the distance along the view, not a value from 0 to 1. In the last case half
  // the height at twice the depth covers a quarter of the half screen: 568 + 142 = 710.
  const Case cases[] = {
      {{0.f, 0.f, 10.f}, {320.f, 568.f, 10.f}},
      {{halfWidth, halfHeight, 10.f}, {640.f, 1136.f, 10.f}},
      {{-halfWidth, -halfHeight, 10.f}, {0.f, 0.f, 10.f}},
      {{halfWidth, 0.f, 10.f}, {640.f, 568.f, 10.f}},
      {{0.f, halfHeight * 0.5f, 20.f}, {320.f, 568.f + 568.f * 0.25f, 20.f}},
  };
  for (const Case& c : cases) {
    CAPTURE(c.world);
    CHECK(Near(camera->WorldToScreenPoint(c.world), c.screen));
    CHECK(Near(camera->ScreenToWorldPoint(c.screen), c.world));
    const Ray ray = camera->ScreenPointToRay(c.screen);
    CHECK(std::fabs(glm::length(ray.direction) - 1.f) < 1e-5f);
    // Rays start on the near plane, not at the eye. The camera stands at the origin looking along
    // +z, so the origin's z is the near distance itself.
    CHECK(ray.origin.z == doctest::Approx(camera->nearClipPlane()));
    // The ray passes through the world point.
    const float along = glm::dot(c.world - ray.origin, ray.direction);
    // The direction has unit length, so the dot product is the distance to the ray's closest point
    // to the target. That point must be the target itself.
    CHECK(Near(ray.origin + ray.direction * along, c.world));
  }
}

TEST_CASE("the aspect ratio follows the screen size") {
  Scene scene;
  // The camera is made before any of the sizes below is set and is used for all of them, so it has
  // to follow the screen and not keep the aspect it was created with.
  Camera* camera = PlaceCamera(scene, {0.f, 0.f, 0.f}, {0.f, 0.f, 0.f});
  // No field of view is set here, so the 30 degrees rest on a default vertical field of 60.
  const float half = 10.f * std::tan(glm::radians(30.f));
  struct Size {
    int width;
    int height;
  };
  for (const Size size : {Size{640, 1136}, Size{1080, 2340}, Size{1200, 800}}) {
    const int width = size.width;
    const int height = size.height;
    ScreenSize screen(width, height);
    CAPTURE(width);
    CHECK(camera->aspect() == doctest::Approx(static_cast<float>(width) / static_cast<float>(height)));
    CHECK(camera->pixelWidth() == width);
    // The vertical field is fixed; the visible width follows the aspect.
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // The tolerance is wider than the default because coordinates reach 2340 pixels and float
    // rounding grows with them.
    CHECK(Near(camera->WorldToScreenPoint({half * w / h, half, 10.f}), {w, h, 10.f}, 1e-2f));
  }
}

TEST_CASE("an orthographic camera casts parallel rays and sees orthographicSize up and down") {
  ScreenSize screen(640, 1136);
  Scene scene;
  // A turn of 90 degrees about y swings the view from +z to +x.
  Camera* camera = PlaceCamera(scene, {1.f, 2.f, -5.f}, {0.f, 90.f, 0.f});
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(4.f);
  const Vec3 forward = camera->transform().forward();
  CHECK(Near(forward, {1.f, 0.f, 0.f}));
  for (const Vec3 point : {Vec3(0.f), Vec3(640.f, 1136.f, 0.f), Vec3(100.f, 900.f, 0.f)}) {
    CHECK(Near(camera->ScreenPointToRay(point).direction, forward));
  }
  // Looking along +x, the screen's right is world -z.
  const float halfWidth = 4.f * 640.f / 1136.f;
  // From the camera at (1, 2, -5), y = 2 + 4 = 6 is the top edge and the depth is 9 - 1 = 8.
  CHECK(Near(camera->WorldToScreenPoint({9.f, 6.f, -5.f - halfWidth}), {640.f, 1136.f, 8.f}));
  // Here y = 2 - 4 = -2 is the bottom edge. At depth 29 the edge lies as far from the centre as at
  // depth 8, since nothing shrinks with distance.
  CHECK(Near(camera->WorldToScreenPoint({30.f, -2.f, -5.f}), {320.f, 0.f, 29.f}));
}

TEST_CASE("the drawing matrices agree with the camera's screen mapping") {
  ScreenSize screen(720, 1280);
  Scene scene;
  Camera* camera = PlaceCamera(scene, {3.f, 20.f, -16.f}, {50.f, 30.f, 0.f});
  camera->SetFieldOfView(45.f);
  const Vec3 points[] = {{0.f, 0.f, 0.f}, {4.f, 1.f, 2.f}, {-6.f, 3.f, 10.f}};
  for (const bool orthographic : {false, true}) {
    camera->SetOrthographic(orthographic);
    for (const Vec3 world : points) {
      CAPTURE(orthographic);
      CAPTURE(world);
      const Vec4 clip = camera->projectionMatrix() * camera->worldToCameraMatrix() * Vec4(world, 1.f);
      // The divide by w gives the perspective; with an orthographic projection w is 1 and it
      // changes nothing, so one formula serves both modes.
      const Vec3 ndc = Vec3(clip) / clip.w;
      const Vec3 screenPoint = camera->WorldToScreenPoint(world);
      // Normalised coordinates run from -1 to 1, so adding 1 and multiplying by half the screen,
      // 360 by 640, gives pixels.
      CHECK(screenPoint.x == doctest::Approx((ndc.x + 1.f) * 360.f).epsilon(1e-4));
      CHECK(screenPoint.y == doctest::Approx((ndc.y + 1.f) * 640.f).epsilon(1e-4));
      // The view space looks down -z: the depth along the camera's forward is -z there.
      const Vec4 view = camera->worldToCameraMatrix() * Vec4(world, 1.f);
      CHECK(-view.z == doctest::Approx(screenPoint.z));
    }
  }
}

TEST_CASE("a touch cast through the camera finds the ground under the pointer") {
  ScreenSize screen(640, 1136);
  Scene scene;
  Camera* camera = PlaceCamera(scene, {0.f, 20.f, -16.f}, {50.f, 0.f, 0.f});
  GameObject* ground = scene.CreateGameObject("Ground");
  ground->SetTag("Ground");
  ground->transform().SetLocalScale({200.f, 1.f, 200.f});
  // The centre is lowered by half the box's height so that the top face lies at y = 0, the height
  // both target points below assume.
  ground->AddComponent<BoxCollider>()->SetCenter({0.f, -0.5f, 0.f});

  // Looking 50 degrees down from a height of 20, the centre ray meets the ground 20 / tan(50°),
  // about 16.78, ahead, which is z = 0.78.
  const Vec3 aimed = {0.f, 0.f, -16.f + 20.f / std::tan(glm::radians(50.f))};
  RaycastHit hit;
  REQUIRE(Physics::Raycast(camera->ScreenPointToRay({320.f, 568.f, 0.f}), hit));
  CHECK(hit.collider->gameObject().CompareTag("Ground"));
  CHECK(Near(hit.point, aimed, 1e-2f));

  // A ground point to the right and ahead shows right of and above the centre, and a touch
  // there comes back to it.
  const Vec3 target{5.f, 0.f, 8.f};
  const Vec3 onScreen = camera->WorldToScreenPoint(target);
  CHECK(onScreen.x > 320.f);
  CHECK(onScreen.y > 568.f);
  REQUIRE(Physics::Raycast(camera->ScreenPointToRay(onScreen), hit));
  CHECK(Near(hit.point, target, 1e-2f));
}

TEST_CASE("the main camera is the first enabled camera on an active object tagged MainCamera") {
  Scene scene;
  CHECK(Camera::main() == nullptr);
  PlaceCamera(scene, {}, {}, "UICamera");
  CHECK(Camera::main() == nullptr);
  // The order of creation matters: the two unusable cameras come before the usable one, so main()
  // has to skip them.
  Camera* hidden = PlaceCamera(scene, {}, {});
  Camera* off = PlaceCamera(scene, {}, {});
  Camera* game = PlaceCamera(scene, {}, {});
  hidden->gameObject().SetActive(false);
  off->SetEnabled(false);
  CHECK(Camera::main() == game);
  hidden->gameObject().SetActive(true);
  // An earlier camera takes over again as soon as its object is active, so the choice must not
  // stick to the previous answer.
  CHECK(Camera::main() == hidden);
}

TEST_CASE("camera settings load from a scene file, copy with the object, and unusable values are mended") {
  // The scene file names its components by type, so the types are registered before it is loaded.
  RegisterEngineComponents(ComponentRegistry::Instance());
  content_test::ScratchContent content;
  // The first camera has usable values, the second has values at or below zero, and the third has
  // a field of view that is too wide.
  const std::string file = content.Write("scenes/Cam.json", R"json({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
      "fieldOfView": 45, "nearClipPlane": 0.5, "farClipPlane": 300, "orthographic": true,
      "orthographicSize": 6.65, "depth": 2, "backgroundColor": [0.1, 0.2, 0.3]}}]},
    {"name": "Bad", "components": [{"type": "Camera", "fields": {
      "fieldOfView": 0, "nearClipPlane": -1, "farClipPlane": -5, "orthographicSize": -2}}]},
    {"name": "Wide", "components": [{"type": "Camera", "fields": {"fieldOfView": 500}}]}
  ]})json");
  Scene scene;
  REQUIRE(LoadSceneFile(scene, file));
  Camera* camera = Camera::main();
  REQUIRE(camera);
  CHECK(camera->fieldOfView() == 45.f);
  CHECK(camera->nearClipPlane() == 0.5f);
  CHECK(camera->farClipPlane() == 300.f);
  CHECK(camera->orthographic());
  CHECK(camera->orthographicSize() == doctest::Approx(6.65f));
  CHECK(camera->depth() == 2);
  // The file gives three numbers; the missing alpha becomes 1.
  CHECK(camera->backgroundColor() == Color{0.1f, 0.2f, 0.3f, 1.f});

  GameObject* copy = Instantiate(&camera->gameObject());
  REQUIRE(copy);
  const Camera* copied = copy->GetComponent<Camera>();
  REQUIRE(copied);
  CHECK(copied->orthographicSize() == camera->orthographicSize());
  CHECK(copied->farClipPlane() == 300.f);
  // With exceptions turned off, malformed text gives a discarded value instead of a parse error.
  const nlohmann::json dump = nlohmann::json::parse(ObjectStateJson(*copy), nullptr, false);
  CHECK(dump["components"][0]["fields"]["fieldOfView"] == 45);

  const Camera* bad = content_test::ComponentAt<Camera>(scene, "Bad");
  REQUIRE(bad);
  // Only usable ranges are checked, not the exact replacements, so those can change without
  // breaking the test.
  CHECK(bad->fieldOfView() > 0.f);
  CHECK(bad->nearClipPlane() > 0.f);
  CHECK(bad->farClipPlane() > bad->nearClipPlane());
  CHECK(bad->orthographicSize() > 0.f);
  // A field of view of 0 has a tangent of 0, and dividing by it would give infinite or NaN
  // coordinates.
  const Vec3 seen = bad->WorldToScreenPoint({1.f, 1.f, 5.f});
  CHECK(std::isfinite(seen.x));
  CHECK(std::isfinite(seen.y));
  CHECK(content_test::ComponentAt<Camera>(scene, "Wide")->fieldOfView() < 180.f);
}
