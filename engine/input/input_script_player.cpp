/*
 * Feeds a parsed script to the scene's input as its frames come due. line_ and event_ mark the
 * next event, and each call moves them on until an event lies in a later frame. Events are worked
 * out from line and index when needed, so a long drag takes no list.
 */
#include "engine/input/input_script_player.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/device/device.h"

namespace hl {
namespace {

struct ScriptEvent {
  std::uint64_t frame;
  PointerAction action;
  Vec2 at;
};

// Event `index` falls on frame + index. A drag from frame 30 with 20 steps presses on 30, is
// halfway at index 10 on frame 40, and releases at index 21 on frame 51.
ScriptEvent EventOf(const InputScriptLine& line, std::uint64_t index, Vec2 tapAt) {
  if (!line.tap.empty()) return {line.frame + index, index == 0 ? PointerAction::Down : PointerAction::Up, tapAt};
  if (!line.drag) return {line.frame, line.action, line.from};
  if (index == 0) return {line.frame, PointerAction::Down, line.from};
  if (index > line.steps) return {line.frame + index, PointerAction::Up, line.to};
  const float t = static_cast<float>(index) / static_cast<float>(line.steps);
  // The last move takes the end point itself, so rounding cannot miss it.
  const Vec2 at = index == line.steps ? line.to : line.from + (line.to - line.from) * t;
  return {line.frame + index, PointerAction::Move, at};
}

}  // namespace

void InputScriptPlayer::FeedNextFrame(Scene& scene) {
  const std::uint64_t frame = scene.frameCount() + 1;
  InputSystem& input = scene.System<InputSystem>();
  while (line_ < script_.lines.size()) {
    const InputScriptLine& line = script_.lines[line_];
    if (line.frame + event_ > frame) return;
    // Looked up for the press only; the release reuses tapAt_, even if the element has moved
    // since.
    if (!line.tap.empty() && event_ == 0) {
      const std::optional<Vec2> at = tapTarget_ ? tapTarget_(scene, line.tap) : std::nullopt;
      if (!at) {
        error_ = "line " + std::to_string(line.lineNumber) + ": no interface element " + line.tap + " to tap at frame " +
                 std::to_string(frame);
        // This makes finished() true as well, so only error() tells a failed tap from a normal
        // end.
        line_ = script_.lines.size();
        return;
      }
      tapAt_ = *at;
    }
    if (line.screen()) {
      Device::SetScreenSize(line.screenWidth, line.screenHeight);
    } else {
      const ScriptEvent event = EventOf(line, event_, tapAt_);
      input.Feed(event.action, event.at.x, event.at.y);
    }
    if (++event_ >= line.eventCount()) {
      ++line_;
      event_ = 0;
    }
  }
}

}  // namespace hl
