#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_system.h"

namespace hl {

// Scripted pointer input for headless runs, one event per line:
//
//   # a tap, then a drag to the right
//   10 down 320 400        FRAME down|move|up X Y
//   12 up 320 400
//   drag 30 320 400 520 400 20
//   40 tap UI/HUD/ButtonBag      FRAME tap PATH
//   90 screen 1136x640           FRAME screen WxH
//
// Frames count from 1, the first frame a scene steps; an event on frame F is seen by frame F.
// X and Y are pixels from the bottom-left of the screen. "drag F X0 Y0 X1 Y1 N" goes down at
// (X0, Y0) on frame F, moves in N even steps on frames F+1 .. F+N to (X1, Y1), and goes up
// there on frame F+N+1. "F tap PATH" goes down on frame F at the centre of the interface
// element at the object path PATH (the rest of the line) as it is laid out then, and up there
// on frame F+1, so scripts survive layout changes. "F screen WxH" gives the screen that size in
// pixels from frame F on: a phone turned, a window resized. "#" starts a comment; blank lines
// are skipped. Lines come in the order of their frames: a line may not start before the last
// frame of the line above.
struct InputScriptLine {
  int lineNumber = 0;
  std::uint64_t frame = 0;
  bool drag = false;
  PointerAction action = PointerAction::Move;  // single events only
  Vec2 from{0.f};                              // a single event's position; a drag's start
  Vec2 to{0.f};                                // a drag's end
  std::uint64_t steps = 0;                     // a drag's number of moves
  std::string tap;                             // a tap's element path
  int screenWidth = 0, screenHeight = 0;       // a change of screen, when not 0

  // Events on this line: 1 (also a change of screen), 2 for a tap, or steps + 2 for a drag.
  bool screen() const { return screenWidth > 0; }
  std::uint64_t eventCount() const { return drag ? steps + 2 : tap.empty() ? 1 : 2; }
  std::uint64_t lastFrame() const { return frame + eventCount() - 1; }
};

struct InputScript {
  std::vector<InputScriptLine> lines;
};

// A parsed script, or the first error as "line N: what is wrong".
struct InputScriptResult {
  InputScript script;
  std::string error;
  bool ok() const { return error.empty(); }
};

InputScriptResult ParseInputScript(std::string_view text);
// Reads and parses a script file; an unreadable file is an error too.
InputScriptResult LoadInputScript(const std::string& path);

}  // namespace hl
