/*
 * Runs input scripts from text to what a component sees. ParseInputScript turns the text into a
 * script, InputScriptPlayer feeds its events to a scene one frame at a time, and a Recorder in
 * that scene notes the mouse state during Update. The remaining cases check the parser's error
 * texts and LoadInputScript's handling of files, both without a scene.
 */
#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/input_script_player.h"
#include "store_temp_dir.h"

namespace {

using namespace hl;

// Frame by frame, what a component saw: the frame number, "D"/"H"/"U" and the position.
struct Seen {
  std::uint64_t frame;
  std::string state;
  Vec2 at;
  friend bool operator==(const Seen&, const Seen&) = default;
};

// Notes only frames on which something happened to button 0, so a test can list the whole expected
// history. The letters are added in the fixed order D, H, U: a press reads "DH", because a button
// that went down this frame is also held.
struct Recorder : Component {
  std::vector<Seen> seen;
  void Update() override {
    std::string state;
    if (Input::GetMouseButtonDown(0)) state += 'D';
    if (Input::GetMouseButton(0)) state += 'H';
    if (Input::GetMouseButtonUp(0)) state += 'U';
    // Idle frames leave no entry, which also means that a move without the button held is not
    // recorded.
    if (state.empty()) return;
    const Vec3 p = Input::mousePosition();
    seen.push_back({scene().frameCount(), state, Vec2{p.x, p.y}});
  }
};

// Parses the text, which must be valid, and plays it for the given number of frames. That number
// has to reach past the last event, or the check that the player has finished fails.
std::vector<Seen> Play(const std::string& text, int frames) {
  InputScriptResult parsed = ParseInputScript(text);
  REQUIRE_MESSAGE(parsed.ok(), parsed.error);
  Scene scene;
  Recorder* recorder = scene.CreateGameObject("Recorder")->AddComponent<Recorder>();
  InputScriptPlayer player(std::move(parsed.script));
  for (int i = 0; i < frames; ++i) {
    // Feeding comes before the step so that the events are in place when Update runs; an event
    // written for frame 3 is then seen while frameCount is 3.
    player.FeedNextFrame(scene);
    scene.Step();
  }
  CHECK(player.finished());
  return recorder->seen;
}

}  // namespace

TEST_CASE("scripted events reach the scene on their frames") {
  const std::vector<Seen> seen = Play(
      "# tap the settings button, then hold and slide\n"
      "\n"
      "3 down 320 400\n"
      "4 up 320 400   # a one-frame tap\n"
      "10 down 10.5 20\n"
      "\t11 move 15 20\n"
      "12 up 15 20\n",
      20);
  CHECK(seen == std::vector<Seen>{{3, "DH", {320.f, 400.f}},
                                  {4, "U", {320.f, 400.f}},
                                  {10, "DH", {10.5f, 20.f}},
                                  {11, "H", {15.f, 20.f}},
                                  {12, "U", {15.f, 20.f}}});
}

TEST_CASE("a down and an up on the same frame still make a press and a release") {
  const std::vector<Seen> seen = Play("5 down 1 2\n5 up 1 2\n", 10);
  // The release is put off to frame 6, since a press and a release seen in the same frame would
  // leave no frame on which the button is held alone.
  CHECK(seen == std::vector<Seen>{{5, "DH", {1.f, 2.f}}, {6, "U", {1.f, 2.f}}});
}

TEST_CASE("a drag goes down, moves in even steps to its end and goes up there") {
  // The values are start frame, start point, end point and number of moves. Four moves from (100,
  // 100) to (200, 50) step by (25, -12.5) on frames 3 to 6, and the release follows on frame 7 at
  // the end point.
  const std::vector<Seen> seen = Play("drag 2 100 100 200 50 4\n", 10);
  CHECK(seen == std::vector<Seen>{{2, "DH", {100.f, 100.f}},
                                  {3, "H", {125.f, 87.5f}},
                                  {4, "H", {150.f, 75.f}},
                                  {5, "H", {175.f, 62.5f}},
                                  {6, "H", {200.f, 50.f}},
                                  {7, "U", {200.f, 50.f}}});
}

TEST_CASE("a script started late feeds the events it missed at once") {
  InputScriptResult parsed = ParseInputScript("1 down 5 5\n2 move 6 6\n");
  REQUIRE(parsed.ok());
  Scene scene;
  // Five frames have already run, so both events, written for frames 1 and 2, lie in the past when
  // the player first feeds.
  scene.Step(5);
  InputScriptPlayer player(parsed.script);
  player.FeedNextFrame(scene);
  CHECK(player.finished());
  scene.Step();
  CHECK(Input::GetMouseButtonDown(0));
  // Both events land in one frame: the press still counts, and the position is that of the later
  // move.
  CHECK(Input::mousePosition() == Vec3{6.f, 6.f, 0.f});
}

TEST_CASE("a bad script is refused with the line and what is wrong") {
  struct Case {
    std::string text;
    std::string error;
  };
  // Each error is the beginning of the expected message, and line numbers count comments and blank
  // lines too. In the case of the drag followed by an up, the drag starts on frame 1 and makes 5
  // moves, so its release falls on frame 7 and frame 4 is too early.
  const std::vector<Case> cases = {
      {"1 press 2 3\n", "line 1: unknown event 'press'"},
      {"# fine\n\n2 down 1\n", "line 3: expected FRAME down|move|up X Y"},
      {"2 down 1 2 3\n", "line 1: expected FRAME"},
      {"x down 1 2\n", "line 1: bad frame number 'x'"},
      {"-4 down 1 2\n", "line 1: bad frame number '-4'"},
      {"0 down 1 2\n", "line 1: frames count from 1"},
      {"99999999999999999999 down 1 2\n", "line 1: bad frame number"},
      {"1 down 1,5 2\n", "line 1: bad coordinate '1,5'"},
      {"1 down nan 2\n", "line 1: bad coordinate 'nan'"},
      {"1 down 1 inf\n", "line 1: bad coordinate 'inf'"},
      {"1 down 1e400 2\n", "line 1: bad coordinate '1e400'"},
      {"5 down 1 2\n3 up 1 2\n", "line 2: frame 3 comes before frame 5"},
      {"drag 1 0 0 10 10 5\n4 up 0 0\n", "line 2: frame 4 comes before frame 7"},
      {"drag 1 0 0 10 10\n", "line 1: a drag needs 6 values"},
      {"drag 1 0 0 10 10 0\n", "line 1: bad drag length '0'"},
      {"drag 1 0 0 10 10 2.5\n", "line 1: bad drag length '2.5'"},
      {"drag 1 0 0 10 q 3\n", "line 1: bad coordinate 'q'"},
  };
  for (const Case& c : cases) {
    CAPTURE(c.text);
    const InputScriptResult result = ParseInputScript(c.text);
    CHECK_FALSE(result.ok());
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the expected text.
    CHECK(result.error.rfind(c.error, 0) == 0);
    // A refused script hands out none of its events, not even the valid ones ahead of the bad
    // line.
    CHECK(result.script.lines.empty());
  }
}

TEST_CASE("an empty script, or one of only comments, plays nothing") {
  for (const std::string text : {"", "\n\n", "# nothing yet\n   # still nothing"}) {
    CAPTURE(text);
    const InputScriptResult result = ParseInputScript(text);
    CHECK(result.ok());
    CHECK(result.script.lines.empty());
  }
}

TEST_CASE("a script file is read from disk; a missing or unreadable one is an error") {
  TempDir dir;
  const std::string path = dir.File("tap.txt");
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded. Its lines end in a carriage return as well, which must not spoil the last coordinate.
  std::ofstream(path) << "1 down 10 10\r\n2 up 10 10\r\n";
  const InputScriptResult loaded = LoadInputScript(path);
  REQUIRE_MESSAGE(loaded.ok(), loaded.error);
  CHECK(loaded.script.lines.size() == 2);

  const std::string bad = dir.File("bad.txt");
  std::ofstream(bad) << "1 down 10 10\n2 jump 10 10\n";
  const InputScriptResult parsed = LoadInputScript(bad);
  CHECK(parsed.error == bad + ": line 2: unknown event 'jump' (expected down, move, up or drag)");

  for (const std::string& unreadable : {dir.File("missing.txt"), dir.File("")}) {
    CAPTURE(unreadable);
    const InputScriptResult result = LoadInputScript(unreadable);
    CHECK_FALSE(result.ok());
    CHECK(result.error.find("cannot read the input script") != std::string::npos);
  }

  const std::string huge = dir.File("huge.txt");
  std::ofstream(huge) << "1 down 10 10\n";
  // 16 << 20 is 16777216 bytes, so the file is one byte over the limit although its first line is
  // a valid event.
  std::filesystem::resize_file(huge, (std::uintmax_t{16} << 20) + 1);
  CHECK(LoadInputScript(huge).error == huge + ": larger than 16 MB, too large for an input script");

  // Devices claim no size and never end: the limit holds on what is read.
  for (const std::string endless : {"/dev/zero", "/dev/urandom"}) {
    CAPTURE(endless);
    CHECK(LoadInputScript(endless).error == endless + ": larger than 16 MB, too large for an input script");
  }
}
