#include "app/desktop/desktop_options.h"

#include <cerrno>
#include <cstdlib>

namespace desktop {
namespace {

bool ParseCount(const std::string& text, long low, long high, int& out) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < low || value > high) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& options, bool& help, std::string& error) {
  help = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") {
      help = true;
      return true;
    }
    if (arg == "--verbose") {
      options.verbose = true;
      continue;
    }
    if (arg == "--frame-report") {
      options.frameReport = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (name != "--lang" && name != "--store" && name != "--window" && name != "--frames" &&
        name != "--input" && name != "--export-save" && name != "--import-save") {
      error = arg.rfind("--", 0) == 0 ? "unknown option " + name : "unexpected argument \"" + arg + "\"";
      return false;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      error = name + " needs a value";
      return false;
    }
    const auto bad = [&](const char* expected) {
      error = "bad value \"" + value + "\" for " + name + ": expected " + expected;
      return false;
    };
    if (name == "--lang") {
      if (value != "en" && value != "ja") return bad("en or ja");
      options.language = value;
    } else if (name == "--store") {
      if (value.empty()) return bad("a path");
      options.store = value;
    } else if (name == "--input") {
      if (value.empty()) return bad("a path");
      options.input = value;
    } else if (name == "--export-save" || name == "--import-save") {
      if (value.empty()) return bad("a file");
      (name == "--export-save" ? options.exportSave : options.importSave) = value;
    } else if (name == "--frames") {
      if (!ParseCount(value, 0, 1000000000L, options.frames)) return bad("a whole number from 0");
    } else {
      const std::size_t x = value.find('x');
      if (x == std::string::npos || !ParseCount(value.substr(0, x), 1, 16384, options.width) ||
          !ParseCount(value.substr(x + 1), 1, 16384, options.height)) {
        return bad("WIDTHxHEIGHT in screen points, such as 540x960");
      }
    }
  }
  return true;
}

std::string DesktopUsage() {
  return "Usage: harborlight [options]\n"
         "Plays Harborlight in a window; the mouse is the finger, Esc quits.\n"
         "\n"
         "  --lang en|ja     the game's language (default: the system's)\n"
         "  --store PATH     the save store (default: harborlight/save.db in the user's data folder)\n"
         "  --window WxH     the window's first size in screen points (default 540x960)\n"
         "  --frames N       quit after N game frames (for checks; default: play until closed)\n"
         "  --verbose        print the game's developer log lines too (warnings and errors are\n"
         "                   always printed)\n"
         "  --input FILE     scripted pointer events by game frame, as harborlight-sim --input reads them\n"
         "  --frame-report   each second, a line on standard error: frames stepped and drawn, CPU time\n"
         "  --export-save FILE  write the save as a save code to FILE (- for the terminal) and quit;\n"
         "                   the game's page imports it from its settings\n"
         "  --import-save FILE  replace the save by the save code in FILE (exported by the page's\n"
         "                   settings or by --export-save) and quit; a code that is not a whole\n"
         "                   save changes nothing\n"
         "  --help           print this text\n"
         "\n"
         "Exit status: 0 after quitting, 2 for a bad option, no display, no GL ES 3.0, content\n"
         "that cannot be played, or a save code that cannot be read or written.\n";
}

std::string DefaultStorePath(const char* xdgDataHome, const char* home) {
  if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/harborlight/save.db";
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/harborlight/save.db";
  return {};
}

}  // namespace desktop
