#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/chapter_bot.h"
#include "engine/core/object.h"

namespace hl {
class GameObject;
class Scene;
}

namespace sim {

// The runner's side of --bot: each frame the bot's events go through the same script player
// that --input feeds, and into the --record file when one is asked for; milestones are told
// on standard error as they are passed.
class BotRun {
 public:
  // False, with `error` set, when the record file cannot be written.
  bool Open(const std::optional<std::string>& record, std::string& error);
  // False, with `error` naming them, when the loaded scene lacks markers the bot steers by.
  bool ReadScene(const hl::Scene& scene, std::string& error);
  void FeedNextFrame(hl::Scene& scene);
  bool Cleared() const { return ChapterBot::Cleared(); }
  // The last milestone and the one-line JSON result, which ends standard output.
  void Finish(hl::Scene& scene, bool cleared);

 private:
  void TellMilestone(hl::Scene& scene);

  ChapterBot bot_;
  std::ofstream record_;
  std::vector<int> milestone_;  // what the last milestone line stood for
  std::vector<hl::Handle<hl::GameObject>> locks_;
};

}  // namespace sim
