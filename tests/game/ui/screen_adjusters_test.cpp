/*
 * Checks how cameras and interface elements adapt to the shape of the screen. Each table row
 * builds a Screen, which sets the shared device size and model and owns an empty scene, then adds
 * the adjuster under test and compares the outcome with the row. The Screen has to come first,
 * because the expected values follow from the device settings it makes. The position and scale
 * adjusters are run directly through AdjustUI, while the camera and bar adjusters get one scene
 * step before the checks.
 */
#include <doctest/doctest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_elements.h"
#include "game/ui/screen_adjusters.h"

using game::UIAdjuster;

namespace {

// A phone of that size and model for the length of a test.
struct Screen {
  Screen(int width, int height, const std::string& model = "Pixel") {
    previousModel = hl::Device::Model();
    hl::Device::SetScreenSize(width, height);
    hl::Device::SetModel(model);
  }
  // The size goes back to a fixed 640 x 1136, the model to the one saved on construction. This
  // body runs before `scene` is destroyed, so the scene is torn down with the device already
  // restored.
  ~Screen() {
    hl::Device::SetScreenSize(640, 1136);
    hl::Device::SetModel(previousModel);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  std::string previousModel;
  hl::Scene scene;
};

}  // namespace

TEST_CASE("the orthographic camera keeps the reference width on every phone shape") {
  struct Case {
    int width, height;
    float size;
  };
  // Size times width / height is half the width in view, and it stays near 3.75 units: 6.66 x 1080
  // / 1920 and 8.12 x 1080 / 2340 both give about 3.75. A taller phone therefore needs a larger
  // size.
  const Case cases[] = {{1080, 1920, 6.66f}, {1080, 2340, 8.12f}, {640, 1136, 6.65f}};
  for (const Case& c : cases) {
    CAPTURE(c.height);
    Screen screen(c.width, c.height);
    hl::GameObject* object = screen.scene.CreateGameObject("UICamera");
    hl::Camera* camera = object->AddComponent<hl::Camera>();
    auto* adjuster = object->AddComponent<game::CameraSizeAdjuster>();
    screen.scene.Step();
    CHECK(camera->orthographicSize() == doctest::Approx(c.size).epsilon(0.002));
    CHECK(adjuster->CurrentAspectRate() == doctest::Approx(static_cast<float>(c.width) / c.height));
  }
}

TEST_CASE("wider screens move and grow elements by their extra width; tablets take their own values") {
  struct Case {
    const char* name;
    int width, height;
    const char* model;
    float x;
    float scale;
  };
  // Against the 640 x 1136 reference: 3 : 4 is a third wider, a narrow phone none.
  const float e = 0.75f / (640.f / 1136.f) - 1.f;
  // For 768 x 1024, e is 0.75 / 0.5634 - 1, about 0.331, so the wide phone expects x = 10 + 33.1 =
  // 43.1 and a scale of 1.166. The tablet row has the same size, so only the model can select the
  // iPad values. On its side a phone has 1.775 / 0.5634 - 1 = 2.15 extra, held to 0.5: x = 60,
  // scale 1.25.
  const Case cases[] = {
      {"reference phone", 640, 1136, "Pixel", 10.f, 1.f},
      {"narrower phone", 1080, 2340, "Pixel", 10.f, 1.f},
      {"wide phone", 768, 1024, "Pixel", 10.f + e * 100.f, 1.f + e * 0.5f},
      {"tablet", 768, 1024, "iPad7,5", -40.f, 0.8f},
      // Wider than half again the reference counts as half again: the corners stay on screen.
      {"phone on its side", 1136, 640, "Pixel", 10.f + 0.5f * 100.f, 1.f + 0.5f * 0.5f},
  };
  for (const Case& c : cases) {
    CAPTURE(c.name);
    Screen screen(c.width, c.height, c.model);
    hl::GameObject* object = screen.scene.CreateGameObject("Element");
    auto* rect = object->AddComponent<hl::UiRect>();
    auto* position = object->AddComponent<game::UIPositionAdjuster>();
    position->_baisisPos = {10.f, 20.f};
    position->_moveDistance = {100.f, 0.f};
    position->_iPadBaisisPos = {-40.f, 20.f};
    // Has to follow the assignments above, as no scene step runs here to apply them later.
    position->AdjustUI();
    CHECK(rect->anchoredPosition().x == doctest::Approx(c.x));
    CHECK(rect->anchoredPosition().y == doctest::Approx(20.f));
    auto* scale = object->AddComponent<game::UIScaleAdjuster>();
    scale->_scalingValue = 0.5f;
    scale->_iPadScale = 0.8f;
    scale->AdjustUI();
    CHECK(object->transform().localScale().x == doctest::Approx(c.scale));
    CHECK(object->transform().localScale().z == doctest::Approx(c.scale));
  }
}

TEST_CASE("only screens more than twice as tall as wide move the bars and widen the bar camera") {
  struct Case {
    int width, height;
    bool tall;
  };
  // 2160 / 1080 is exactly 2 and must not count as tall, so the limit itself is excluded; 2436 /
  // 1125 is about 2.17 and lies past it.
  const Case cases[] = {{1080, 2160, false}, {1125, 2436, true}, {640, 1136, false}};
  for (const Case& c : cases) {
    CAPTURE(c.height);
    Screen screen(c.width, c.height);
    hl::GameObject* top = screen.scene.CreateGameObject("Top");
    hl::GameObject* up = screen.scene.CreateGameObject("Up");
    hl::GameObject* upHalf = screen.scene.CreateGameObject("UpHalf");
    hl::GameObject* downHalf = screen.scene.CreateGameObject("DownHalf");
    hl::GameObject* bars = screen.scene.CreateGameObject("Bars");
    // Inactive until the lists are filled and the camera is added, so that the adjusters start on
    // a complete object.
    bars->SetActive(false);
    auto* mover = bars->AddComponent<game::TopBarIphoneX>();
    // The empty second handle checks that a list entry without an object is passed over.
    mover->ListObject = {hl::Handle<hl::GameObject>(top), hl::Handle<hl::GameObject>()};
    mover->ListObjectMoveUp = {hl::Handle<hl::GameObject>(up)};
    mover->ListObjectMoveUpHalf = {hl::Handle<hl::GameObject>(upHalf)};
    mover->ListObjectMoveDownHalf = {hl::Handle<hl::GameObject>(downHalf)};
    hl::Camera* camera = bars->AddComponent<hl::Camera>();
    bars->AddComponent<game::BarCameraSizeAdjust>();
    bars->SetActive(true);
    screen.scene.Step();
    // On a tall screen the full lists move by 70 and the half lists by 35; otherwise everything
    // stays at 0. ListObject moves down, opposite to ListObjectMoveUp.
    const float unit = c.tall ? 70.f : 0.f;
    CHECK(top->transform().localPosition().y == -unit);
    CHECK(up->transform().localPosition().y == unit);
    CHECK(upHalf->transform().localPosition().y == unit / 2.f);
    CHECK(downHalf->transform().localPosition().y == -unit / 2.f);
    CHECK(camera->orthographicSize() == (c.tall ? 7.3f : 6.f));
    CHECK(camera->fieldOfView() == (c.tall ? 70.f : 60.f));
  }
}
