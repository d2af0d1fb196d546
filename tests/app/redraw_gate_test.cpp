/*
 * Checks how many stepped frames the redraw gate asks to have drawn. Each case builds a fresh
 * Loop, changes something before every step and compares the count of due frames with an expected
 * number. The first frame is always due, so a picture that never changes counts 1, not 0. The
 * cases cover a world in plain view, one hidden by a full-screen cover, and one held as a picture
 * under a named interface path.
 */
#include <doctest/doctest.h>

#include <functional>

#include "app/common/redraw_gate.h"
#include "engine/render/camera.h"
#include "tests/engine/ui_support.h"

namespace {

using namespace hl;

// A world seen by a main camera, under a screen canvas with a label under where a cover may
// lie and one over it; a front end's loop steps it and asks the gate each frame.
struct Loop : ui_test::Fixture {
  app::RedrawGate gate;
  GameObject* eye = scene.CreateGameObject("Camera");
  UiLabel* under = nullptr;
  UiLabel* label = nullptr;
  std::string held;  // the path drawn fresh over a held picture of the rest (a story)

  explicit Loop(bool covered) {
    eye->SetTag(Camera::kMainCameraTag);
    eye->AddComponent<Camera>();
    // Creation order matters: the cover is made after this label and before the other, so it lies
    // over one and under the other.
    under = Element("Under", {200.f, 50.f})->AddComponent<UiLabel>();
    if (covered) {
      GameObject* cover = Element("Cover", {0.f, 0.f});
      // Anchors from corner to corner with zero size stretch the cover over the whole canvas,
      // which is what hides the world.
      cover->GetComponent<UiRect>()->SetAnchors({0.f, 0.f}, {1.f, 1.f});
      cover->AddComponent<UiSprite>()->SetSpriteName("white");
    }
    label = Element("Label", {200.f, 50.f})->AddComponent<UiLabel>();
    label->SetText("Ahoy");
  }

  // Frames drawn out of `frames` stepped ones, `each` run before every step.
  int Drawn(int frames, const std::function<void(int)>& each = nullptr) {
    int drawn = 0;
    for (int i = 0; i < frames; ++i) {
      if (each) each(i);
      scene.Step();
      // The gate is asked after the step, so it judges the state that step left behind.
      if (gate.Due(scene, 640, 1136, held)) ++drawn;
    }
    return drawn;
  }
};

}  // namespace

TEST_CASE("Only frames that would change the picture are drawn; the game steps on regardless") {
  struct Case {
    const char* what;
    bool covered;
    float timeScale;
    std::function<void(Loop&, int)> each;
    int drawn;  // of 60 frames
  };
  // Time scale 0 leaves the listed change as the only reason to draw: the uncovered counter
  // changes on each of 60 frames and counts 60, while under the cover the same changes add nothing
  // to the first frame.
  const Case cases[] = {
      {"play: the world moves", false, 1.f, nullptr, 60},
      {"a window over a world whose time stands still", false, 0.f, nullptr, 1},
      {"the camera turning while time stands still", false, 0.f,
       [](Loop& l, int i) { l.eye->transform().SetLocalPosition({static_cast<float>(i), 0.f, 0.f}); }, 60},
      {"a cover over a world whose time runs", true, 1.f, nullptr, 1},
      {"text typed under the cover every tenth frame", true, 1.f,
       [](Loop& l, int i) {
         // Fires at i = 9, 19 and so on to 59 with one more letter each time: six new texts and
         // the first frame make 7.
         if (i % 10 == 9) l.label->SetText(std::string(static_cast<std::size_t>(i / 10 + 1), 'a'));
       },
       7},
      {"the same text set again", true, 1.f, [](Loop& l, int) { l.label->SetText("Ahoy"); }, 1},
      {"a counter changing under the cover", true, 1.f, [](Loop& l, int i) { l.under->SetText(std::string(static_cast<std::size_t>(i + 1), 'a')); }, 1},
      {"the same counter with nothing over it", false, 0.f,
       [](Loop& l, int i) { l.under->SetText(std::string(static_cast<std::size_t>(i + 1), 'a')); }, 60},
  };
  for (const Case& c : cases) {
    CAPTURE(std::string(c.what));
    Loop loop(c.covered);
    loop.scene.SetTimeScale(c.timeScale);
    // An empty function is passed on as null, since a lambda wrapping it would call an empty
    // std::function and throw.
    CHECK(loop.Drawn(60, c.each ? std::function<void(int)>([&](int i) { c.each(loop, i); }) : nullptr) == c.drawn);
    // Frames that are not drawn must still be stepped, so the count stays 60 in every case.
    CHECK(loop.scene.frameCount() == 60);
  }
}

TEST_CASE("A still screen is drawn again when its picture is lost, the window changes size or the cover lifts") {
  Loop loop(true);
  CHECK(loop.Drawn(10) == 1);
  // A lost picture costs one redraw, after which the screen is still again.
  loop.gate.Invalidate();
  CHECK(loop.Drawn(10) == 1);
  CHECK(loop.gate.Due(loop.scene, 800, 600));
  // The same size a second time is not due, which shows that the gate remembered the new one.
  CHECK_FALSE(loop.gate.Due(loop.scene, 800, 600));
  // With the cover gone the moving world is in view, so all ten frames are due.
  loop.scene.Find("UI/Cover")->SetActive(false);
  CHECK(loop.Drawn(10) == 10);
}

TEST_CASE("Over a held picture only the interface drawn over it and the camera count, while game time runs") {
  struct Case {
    const char* what;
    std::function<void(Loop&, int)> each;
    int drawn;  // of 60 frames
  };
  // There is no cover here, so the hold alone keeps the running world from counting. In the last
  // case frame 0 is drawn, frames 1 to 29 are not, and the 30 from the release on are: 31.
  const Case cases[] = {
      {"a story page waiting for the finger", nullptr, 1},
      {"its text typed every tenth frame",
       [](Loop& l, int i) {
         if (i % 10 == 9) l.label->SetText(std::string(static_cast<std::size_t>(i / 10 + 1), 'a'));
       },
       7},
      {"a counter changing outside it, held with the world",
       [](Loop& l, int i) { l.under->SetText(std::string(static_cast<std::size_t>(i + 1), 'a')); }, 1},
      {"the camera moving behind it",
       [](Loop& l, int i) { l.eye->transform().SetLocalPosition({static_cast<float>(i), 0.f, 0.f}); }, 60},
      {"the hold let go half way", [](Loop& l, int i) { l.held = i < 30 ? "UI/Label" : ""; }, 31},
  };
  for (const Case& c : cases) {
    CAPTURE(std::string(c.what));
    Loop loop(false);
    loop.held = "UI/Label";
    CHECK(loop.Drawn(60, c.each ? std::function<void(int)>([&](int i) { c.each(loop, i); }) : nullptr) == c.drawn);
  }
}
