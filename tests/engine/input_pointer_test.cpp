/*
 * Feeds pointer events to a scene's InputSystem, steps the scene and checks what a component reads
 * back through the static Input calls. Events given between two steps wait in the input system and
 * show from the next Step on; a press and its release are spread over separate frames, so a short
 * tap is not lost. Recorder writes down one string and one position per Update, and the tests
 * compare these with the expected run of frames. The touch tests read the same pointer after a
 * step instead of from inside Update.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/log/debug.h"

namespace {

using namespace hl;

// What the pointer looked like to a component in each frame: "D" pressed, "H" held, "U" released.
struct Recorder : Component {
  // Both vectors grow on every Update, with an empty string for an idle frame, so index i is the
  // i-th step since the recorder was added.
  std::vector<std::string> frames;
  std::vector<Vec3> positions;
  void Update() override {
    std::string seen;
    if (Input::GetMouseButtonDown(0)) seen += 'D';
    if (Input::GetMouseButton(0)) seen += 'H';
    if (Input::GetMouseButtonUp(0)) seen += 'U';
    frames.push_back(seen);
    positions.push_back(Input::mousePosition());
  }
};

struct Fixture {
  // The scene must stay the first member: the two below are initialised from it, in declaration
  // order.
  Scene scene;
  InputSystem& input = scene.System<InputSystem>();
  Recorder* recorder = scene.CreateGameObject("Recorder")->AddComponent<Recorder>();
};

}  // namespace

TEST_CASE("a press shows in its frame, the hold until the release, the release in its frame") {
  Fixture f;
  f.scene.Step();
  f.input.PointerDown(100.f, 200.f);
  f.scene.Step(3);
  f.input.PointerUp(100.f, 200.f);
  f.scene.Step(2);
  // The idle step gives "", the three after the press give "DH", "H", "H", and the two after the
  // release give "U", "".
  CHECK(f.recorder->frames == std::vector<std::string>{"", "DH", "H", "H", "U", ""});
}

TEST_CASE("a press and release between two frames still show, one frame after the other") {
  struct Case {
    std::string name;
    std::vector<PointerAction> events;
    std::vector<std::string> frames;
  };
  // All events of a case arrive before the first step. A double tap therefore needs four frames,
  // DH, U, DH, U, and the closing "" shows that nothing is left waiting.
  const std::vector<Case> cases = {
      {"tap", {PointerAction::Down, PointerAction::Up}, {"DH", "U", ""}},
      {"double tap", {PointerAction::Down, PointerAction::Up, PointerAction::Down, PointerAction::Up},
       {"DH", "U", "DH", "U", ""}},
      {"tap with moves", {PointerAction::Down, PointerAction::Move, PointerAction::Move, PointerAction::Up},
       {"DH", "U", ""}},
      {"second press while down counts as a move", {PointerAction::Down, PointerAction::Down}, {"DH", "H", "H"}},
      {"release while up is only a move", {PointerAction::Up, PointerAction::Move}, {"", "", ""}},
  };
  for (const Case& c : cases) {
    CAPTURE(c.name);
    Fixture f;
    for (const PointerAction action : c.events) f.input.Feed(action, 10.f, 20.f);
    // Steps once per expected string, so the comparison covers the number of frames as well as
    // their content.
    f.scene.Step(static_cast<int>(c.frames.size()));
    CHECK(f.recorder->frames == c.frames);
  }
}

TEST_CASE("a release and a new press between two frames show as the release, then the press") {
  Fixture f;
  f.input.PointerDown(0.f, 0.f);
  f.scene.Step(2);
  f.input.PointerUp(0.f, 0.f);
  // The release and this press come between the second and third step. They show in frames 2 and
  // 3, counted from zero, instead of merging into an unbroken hold.
  f.input.PointerDown(50.f, 60.f);
  f.scene.Step(3);
  CHECK(f.recorder->frames == std::vector<std::string>{"DH", "H", "U", "DH", "H"});
  // The release frame reports where the finger left; the press frame where it came down.
  CHECK(f.recorder->positions[2] == Vec3{0.f, 0.f, 0.f});
  CHECK(f.recorder->positions[3] == Vec3{50.f, 60.f, 0.f});
}

TEST_CASE("the position follows the last event of the frame, in pixels from the bottom-left") {
  Fixture f;
  f.input.PointerDown(10.f, 20.f);
  f.input.PointerMove(15.f, 25.f);
  f.scene.Step();
  f.input.PointerMove(30.f, 1100.f);
  f.scene.Step();
  // A step without events repeats the last position rather than resetting it.
  f.scene.Step();
  CHECK(f.recorder->positions == std::vector<Vec3>{{15.f, 25.f, 0.f}, {30.f, 1100.f, 0.f}, {30.f, 1100.f, 0.f}});
}

TEST_CASE("the pointer reads as one touch with a phase while it is down and in its release frame") {
  Fixture f;
  struct Frame {
    int count;
    TouchPhase phase;
    Vec2 delta;
  };
  std::vector<Frame> seen;
  auto look = [&] {
    f.scene.Step();
    Frame frame{Input::touchCount(), TouchPhase::Ended, Vec2{0.f}};
    // GetTouch is asked only when a touch exists, since a missing index writes a log line.
    // Otherwise the Ended phase and zero delta set above stay as fillers.
    if (frame.count == 1) {
      const Touch t = Input::GetTouch(0);
      frame.phase = t.phase;
      frame.delta = t.deltaPosition;
    }
    seen.push_back(frame);
  };
  f.input.PointerDown(100.f, 100.f);
  // This move falls in the press frame, so it shifts the position to 104 but the delta still reads
  // zero.
  f.input.PointerMove(104.f, 100.f);
  look();
  // The delta runs from the last position of the frame before, (104, 100), to (110, 90), which
  // gives (6, -10).
  f.input.PointerMove(110.f, 90.f);
  look();
  look();
  f.input.PointerUp(110.f, 90.f);
  look();
  look();
  REQUIRE(seen.size() == 5);
  CHECK(seen[0].count == 1);
  CHECK(seen[0].phase == TouchPhase::Began);
  CHECK(seen[0].delta == Vec2{0.f});
  CHECK(seen[1].phase == TouchPhase::Moved);
  CHECK(seen[1].delta == Vec2{6.f, -10.f});
  CHECK(seen[2].phase == TouchPhase::Stationary);
  CHECK(seen[3].count == 1);
  CHECK(seen[3].phase == TouchPhase::Ended);
  CHECK(seen[4].count == 0);
}

TEST_CASE("only the primary button exists; a touch that is not there reads as ended, with a log line") {
  Fixture f;
  f.input.PointerDown(5.f, 6.f);
  f.scene.Step();
  CHECK(Input::GetMouseButtonDown(0));
  for (const int button : {1, 2, -1}) {
    CAPTURE(button);
    CHECK_FALSE(Input::GetMouseButtonDown(button));
    CHECK_FALSE(Input::GetMouseButton(button));
    CHECK_FALSE(Input::GetMouseButtonUp(button));
  }
  LogCapture log;
  const Touch missing = Input::GetTouch(1);
  CHECK(missing.phase == TouchPhase::Ended);
  // The missing touch still carries the pointer's current position.
  CHECK(missing.position == Vec2{5.f, 6.f});
  CHECK(log.Contains("no touch at index 1"));
}

TEST_CASE("events fed during a frame wait for the next one") {
  struct Feeder : Component {
    void Update() override {
      // The feed happens inside the second Update, so the recorder sees the press in the third
      // frame, whichever of the two components updates first.
      if (scene().frameCount() == 2) Input::System().PointerDown(1.f, 1.f);
    }
  };
  Fixture f;
  f.scene.CreateGameObject("Feeder")->AddComponent<Feeder>();
  f.scene.Step(4);
  CHECK(f.recorder->frames == std::vector<std::string>{"", "", "DH", "H"});
}
