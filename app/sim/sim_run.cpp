/*
 * Carries out one headless run, from parsed options to an exit status. The input script, the bot
 * and the content folder are dealt with first, so a run that cannot work ends before the game
 * starts. Then the store, device and clock are set, which must happen before the start-up reads
 * them, and the scene is started and stepped frame by frame. It is quit before the dumps are
 * printed, so they show what the quit path left behind.
 */
#include "app/sim/sim_run.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "app/common/game_start.h"
#include "app/sim/bot_run.h"
#include "app/sim/install_folder.h"
#include "engine/audio/audio_clips.h"
#include "engine/content/instantiate.h"
#include "engine/content/object_path.h"
#include "engine/content/resources.h"
#include "engine/content/scene_file.h"
#include "engine/content/state_dump.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/input/input_script.h"
#include "engine/log/debug.h"
#include "engine/input/input_script_player.h"
#include "engine/render/gl/gl_headless.h"
#include "engine/store/save_store.h"
#include "engine/store/sqlite_store.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_system.h"
#include "game/flow/story_script.h"

namespace sim {
namespace {

void Fail(const std::string& message) { std::fprintf(stderr, "harborlight-sim: %s\n", message.c_str()); }

// The content folder to read: the one asked for, else the one above the program.
bool ChooseContent(const SimOptions& options, std::string& folder) {
  if (options.content) {
    folder = *options.content;
    std::error_code error;
    // The error_code overload returns false instead of throwing, so a folder that cannot be
    // examined is refused like a missing one.
    if (std::filesystem::is_directory(folder, error)) return true;
    Fail("the content folder " + folder + " does not exist");
    return false;
  }
  const auto found = FindFolderAboveProgram("content", "scenes/build_list.json");
  if (!found) {
    Fail("no content folder found above the program; name one with --content DIR");
    return false;
  }
  folder = *found;
  return true;
}

// The generated assets: the folder asked for, else the build's own above the program. Without
// either the audio managers log the missing clip folders and the game plays silent.
bool ChooseAssets(const SimOptions& options) {
  if (options.assets) {
    std::error_code error;
    if (!std::filesystem::is_directory(*options.assets, error)) {
      Fail("the assets folder " + *options.assets + " does not exist");
      return false;
    }
    hl::AudioClips::SetAssetsRoot(*options.assets);
    hl::UiAtlases::SetAssetsRoot(*options.assets);
  } else if (const auto found = FindFolderAboveProgram("assets", "Audio")) {
    hl::AudioClips::SetAssetsRoot(*found);
    hl::UiAtlases::SetAssetsRoot(*found);
  }
  // Finding no folder by default still counts as success; only one named with --assets has to
  // exist.
  return true;
}

// The scripted pointer events, read before anything starts so a bad script costs nothing.
bool LoadInput(const SimOptions& options, std::optional<hl::InputScriptPlayer>& player) {
  if (!options.input) return true;
  hl::InputScriptResult loaded = hl::LoadInputScript(*options.input);
  if (!loaded.ok()) {
    Fail("the input script " + *options.input + " cannot be used: " + loaded.error);
    return false;
  }
  player.emplace(std::move(loaded.script));
  player->SetTapTarget([](hl::Scene& scene, const std::string& path) -> std::optional<hl::Vec2> {
    hl::GameObject* object = hl::FindObjectByPath(scene, path);
    const auto rect = object ? hl::UiSystem::ScreenRectOf(*object) : std::nullopt;
    if (!rect) return std::nullopt;
    // The rectangle is a corner and a size, z being the width and w the height: x 100, y 40, z 60,
    // w 20 gives the centre (130, 50).
    return hl::Vec2{rect->x + rect->z * 0.5f, rect->y + rect->w * 0.5f};
  });
  return true;
}

int PrintDumps(const SimOptions& options, hl::Scene& scene) {
  int status = kExitOk;
  for (const SimOptions::Dump& dump : options.dumps) {
    if (dump.store) {
      std::printf("%s\n", hl::StoreJson().c_str());
      continue;
    }
    if (dump.ui) {
      std::printf("%s\n", hl::UiSystem::Of(scene).DumpJson().c_str());
      continue;
    }
    hl::GameObject* object = hl::FindObjectByPath(scene, dump.path);
    if (!object) {
      Fail("no object at " + dump.path + " to dump");
      // A null takes the missing object's place, so the output still holds one JSON document for
      // each dump asked, and the later ones are still printed.
      std::printf("null\n");
      status = kExitDumpMissing;
      continue;
    }
    std::printf("%s\n", hl::ObjectStateJson(*object).c_str());
  }
  std::fflush(stdout);
  return status;
}

}  // namespace

int RunSim(const SimOptions& options) {
  hl::Debug::SetVerbose(options.verbose);
  std::optional<hl::InputScriptPlayer> input;
  if (!LoadInput(options, input)) return kExitBadUsage;
  std::optional<BotRun> bot;
  if (options.bot) {
    std::string why;
    if (!bot.emplace().Open(options.record, why)) {
      Fail(why);
      return kExitBadUsage;
    }
  }
  std::string content;
  if (!ChooseContent(options, content)) return kExitBadUsage;
  // LoadBuildList is given no folder and reads below this root, so the root must be set first.
  hl::Resources::SetContentRoot(content);
  const auto buildList = hl::LoadBuildList();
  if (!buildList) {
    Fail("the build list in " + content + "/scenes could not be read");
    return kExitBadUsage;
  }

  if (!ChooseAssets(options)) return kExitBadUsage;

  // The backend is chosen before the --set values are stored, so they land in the store the game
  // then starts from.
  if (options.store) hl::SaveStore::UseBackend(hl::OpenSqliteStore(*options.store));
  for (const game::SavedValue& value : options.sets) game::StoreSavedValue(value);
  if (options.screenWidth && options.screenHeight) hl::Device::SetScreenSize(*options.screenWidth, *options.screenHeight);
  if (options.language) hl::Device::SetLanguage(*options.language);

  hl::Scene scene(options.seed);
  if (options.now) {
    const std::int64_t start = *options.now;
    game::DateTime::SetClock([start, &scene] {
      // Each frame adds a sixtieth of a second: frame 90 is 1.5 seconds after the start.
      // Multiplying before dividing keeps the part of a second; 90 / 60 taken first would give 1.
      return start + static_cast<std::int64_t>(scene.frameCount()) * game::DateTime::TicksPerSecond / 60;
    });
  }
  int contentFaults = 0;
  std::string error;
  if (!app::StartGame(scene, *buildList, contentFaults, error)) {
    Fail(error);
    return kExitBadUsage;
  }
  if (bot && !bot->ReadScene(scene, error)) {
    Fail(error);
    return kExitBadUsage;
  }

  bool cleared = false;
  // Input is fed before the step that is to see it. A script that cannot go on returns from inside
  // the loop, with no quit path and no dumps.
  for (int frame = 0; frame < options.frames && !scene.quitRequested(); ++frame) {
    if (bot) {
      if ((cleared = bot->Cleared())) break;
      bot->FeedNextFrame(scene);
    }
    if (input) {
      input->FeedNextFrame(scene);
      if (!input->error().empty()) {
        Fail("the input script " + *options.input + " cannot go on: " + input->error());
        return kExitBadUsage;
      }
    }
    scene.Step();
  }
  // The loop looks before each step, so a chapter cleared by the very last one is only noticed
  // here.
  if (bot && !cleared) cleared = bot->Cleared();
  // Drawn before Quit, while the scene is still as the last frame left it. Without --screenshot
  // this is true and leaves the status alone.
  const bool pictured = !options.screenshot ||
                        hl::SaveScreenshot(scene, hl::Device::ScreenWidth(), hl::Device::ScreenHeight(),
                                           *options.screenshot) == hl::ScreenshotResult::Written;
  scene.Quit();
  const int printed = PrintDumps(options, scene);
  if (bot) bot->Finish(scene, cleared);
  // An uncleared chapter turns only a good status into 1; a missing dump has set 1 already. A
  // picture that was not written then outranks both with 2.
  const int played = bot && !cleared && printed == kExitOk ? kExitDumpMissing : printed;
  const int status = pictured ? played : kExitBadUsage;
  // Scenes loaded, templates copied and the story script read by the play itself.
  if (const int faults = contentFaults + hl::TemplateFaultsSoFar() + game::StoryScriptFaultsSoFar(); faults > 0) {
    Fail("the content loaded during the run has " + std::to_string(faults) + (faults == 1 ? " fault" : " faults") +
         ", named above");
    // Faults outrank the status worked out above, so even a cleared run with all its dumps printed
    // ends with 2.
    return kExitBadUsage;
  }
  return status;
}

}  // namespace sim
