#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct DesktopOptions {
  std::optional<std::string> language;  // "en" or "ja"; otherwise the system's
  std::optional<std::string> store;     // otherwise in the user's data folder
  int width = 540;
  int height = 960;
  // Quit through the game's quit path after this many game frames (0: play until closed).
  int frames = 0;
  // Echo the game's developer log lines too, not only its warnings and errors.
  bool verbose = false;
  // Scripted pointer events by game frame, as the headless runner reads them (for checks and
  // measurements of the real window).
  std::optional<std::string> input;
  // Each second of real time, one line on standard error: the game frames stepped, the frames
  // drawn and the CPU time the process used.
  bool frameReport = false;
  // Write the save as a save code to this file ("-": standard output) and quit, no window.
  std::optional<std::string> exportSave;
  // Replace the save by the save code in this file, checked whole first, and quit, no window.
  std::optional<std::string> importSave;
};

// Reads "--name value" and "--name=value"; false with `error` set for a bad option.
bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& options, bool& help, std::string& error);
std::string DesktopUsage();

// $XDG_DATA_HOME/harborlight/save.db, else ~/.local/share/harborlight/save.db; empty when
// neither variable is set.
std::string DefaultStorePath(const char* xdgDataHome, const char* home);

}  // namespace desktop
