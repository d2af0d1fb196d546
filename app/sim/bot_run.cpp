/*
 * Runs a ChapterBot against a live scene and turns its choices into game input, a log and a final
 * result. Open and ReadScene come first, then FeedNextFrame once for each frame, and Finish at the
 * end. Each frame's lines go to the record stream before a script player feeds them to the scene.
 * Progress goes to standard error and the JSON result to standard output, so the two don't mix.
 */
#include "app/sim/bot_run.h"

#include <cstdio>
#include <utility>

#include "engine/content/object_path.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input_script_player.h"
#include "game/foundation/user_data.h"

namespace sim {
namespace {

const char* ActionWord(hl::PointerAction action) {
  switch (action) {
    case hl::PointerAction::Down:
      return "down";
    case hl::PointerAction::Move:
      return "move";
    default:
      return "up";
  }
}

bool Stands(const hl::Handle<hl::GameObject>& object) {
  const hl::GameObject* o = object.get();
  return o && o->activeSelf();
}

}  // namespace

bool BotRun::Open(const std::optional<std::string>& record, std::string& error) {
  if (!record) return true;
  record_.open(*record, std::ios::binary | std::ios::trunc);
  if (!record_) {
    error = "the record file " + *record + " cannot be written";
    return false;
  }
  record_ << "# pointer events played by harborlight-sim --bot\n";
  return true;
}

bool BotRun::ReadScene(const hl::Scene& scene, std::string& error) {
  std::string missing;
  if (bot_.ReadMarks(scene, missing)) return true;
  error = "the scene has none of the bot's markers at " + missing;
  return false;
}

void BotRun::TellMilestone(hl::Scene& scene) {
  using game::UserData;
  if (locks_.empty()) {
    for (const char* path : {"SeaGroup/SeaLock0", "SeaGroup/SeaLock1", "IslandGroup/SecondIslandLock"}) {
      locks_.emplace_back(hl::FindObjectByPath(scene, path));
    }
  }
  // These numbers are a snapshot compared as a whole, so a change in one entry is enough to print
  // a line. Coins and bag counts are left out on purpose: they appear in the line but don't
  // trigger it.
  std::vector<int> now = {UserData::StoryIndex(), UserData::FocusIslandIndex(), UserData::IsUnlockElina(),
                          UserData::IsClearFirstIsland(), Cleared() ? 1 : 0};
  for (const hl::Handle<hl::GameObject>& lock : locks_) now.push_back(Stands(lock) ? 1 : 0);
  if (now == milestone_) return;
  milestone_ = std::move(now);
  std::fprintf(stderr, "bot: %s\n", ChapterBot::Progress(scene).c_str());
}

void BotRun::FeedNextFrame(hl::Scene& scene) {
  // Before the first frame has run there is no progress to tell.
  if (scene.frameCount() > 0) TellMilestone(scene);
  hl::InputScript script;
  script.lines = bot_.Decide(scene);
  if (script.lines.empty()) return;
  if (record_) {
    for (const hl::InputScriptLine& line : script.lines) {
      record_ << line.frame << ' ' << ActionWord(line.action) << ' ' << static_cast<long>(line.from.x) << ' '
              << static_cast<long>(line.from.y) << '\n';
    }
  }
  hl::InputScriptPlayer player(std::move(script));
  player.FeedNextFrame(scene);
}

void BotRun::Finish(hl::Scene& scene, bool cleared) {
  TellMilestone(scene);
  record_.flush();
  // Game time is counted at 60 frames a second, whatever the wall clock says: 5400 frames print as
  // 90.00.
  const unsigned long long frames = scene.frameCount();
  std::printf("{\"cleared\": %s, \"game_seconds\": %.2f, \"frames\": %llu, \"story_index\": %d}\n",
              cleared ? "true" : "false", static_cast<double>(frames) / 60.0, frames, game::UserData::StoryIndex());
  std::fflush(stdout);
}

}  // namespace sim
