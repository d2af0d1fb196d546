#include "engine/input/input_script_player.h"

#include "engine/core/scene.h"

namespace hl {
namespace {

struct ScriptEvent {
  std::uint64_t frame;
  PointerAction action;
  Vec2 at;
};

ScriptEvent EventOf(const InputScriptLine& line, std::uint64_t index) {
  if (!line.drag) return {line.frame, line.action, line.from};
  if (index == 0) return {line.frame, PointerAction::Down, line.from};
  if (index > line.steps) return {line.frame + index, PointerAction::Up, line.to};
  const float t = static_cast<float>(index) / static_cast<float>(line.steps);
  const Vec2 at = index == line.steps ? line.to : line.from + (line.to - line.from) * t;
  return {line.frame + index, PointerAction::Move, at};
}

}  // namespace

void InputScriptPlayer::FeedNextFrame(Scene& scene) {
  const std::uint64_t frame = scene.frameCount() + 1;
  InputSystem& input = scene.System<InputSystem>();
  while (line_ < script_.lines.size()) {
    const InputScriptLine& line = script_.lines[line_];
    const ScriptEvent event = EventOf(line, event_);
    if (event.frame > frame) return;
    input.Feed(event.action, event.at.x, event.at.y);
    if (++event_ >= line.eventCount()) {
      ++line_;
      event_ = 0;
    }
  }
}

}  // namespace hl
