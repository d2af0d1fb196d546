/*
 * Turns the desktop program's arguments into its options, and holds the usage text and the rule
 * for the default save path. Each option is declared with a callback that checks any value and
 * writes straight into the caller's struct, so fields not named on the command line keep what they
 * held. Choosing between a given store and the default path is left to the caller.
 */
#include "app/desktop/desktop_options.h"

#include "app/common/option_parser.h"

namespace desktop {

bool ParseDesktopOptions(const std::vector<std::string>& args, DesktopOptions& options, bool& help, std::string& error) {
  // The callbacks capture this call's parameters by reference, so the parser must not outlive the
  // call.
  app::OptionParser parser;
  parser.Flag("--verbose", [&] { options.verbose = true; });
  parser.Flag("--frame-report", [&] { options.frameReport = true; });
  parser.Value("--lang", [&](const std::string& value, std::string& why) {
    if (value != "en" && value != "ja") return app::RefuseValue(why, "--lang", value, "en or ja");
    options.language = value;
    return true;
  });
  parser.Value("--store", [&](const std::string& value, std::string& why) {
    // An empty value can arrive as "--store="; refusing it keeps an empty path from being stored
    // as if one had been chosen.
    if (value.empty()) return app::RefuseValue(why, "--store", value, "a path");
    options.store = value;
    return true;
  });
  parser.Value("--input", [&](const std::string& value, std::string& why) {
    if (value.empty()) return app::RefuseValue(why, "--input", value, "a path");
    options.input = value;
    return true;
  });
  parser.Value("--export-save", [&](const std::string& value, std::string& why) {
    if (value.empty()) return app::RefuseValue(why, "--export-save", value, "a file");
    options.exportSave = value;
    return true;
  });
  parser.Value("--import-save", [&](const std::string& value, std::string& why) {
    if (value.empty()) return app::RefuseValue(why, "--import-save", value, "a file");
    options.importSave = value;
    return true;
  });
  parser.Value("--frames", [&](const std::string& value, std::string& why) {
    unsigned long long frames = 0;
    // The upper bound fits a 32-bit int, so the cast below keeps the value; 0 is accepted and
    // means no limit.
    if (!app::ParseWholeNumber(value, 0, 1000000000ULL, frames)) {
      return app::RefuseValue(why, "--frames", value, "a whole number from 0");
    }
    options.frames = static_cast<int>(frames);
    return true;
  });
  parser.Value("--window", [&](const std::string& value, std::string& why) {
    // A good size ends the expression with true; otherwise RefuseValue sets the error and its
    // false becomes the result. "540x0" is refused and leaves both sides as they were.
    return app::ParseSize(value, 16384, options.width, options.height) ||
           app::RefuseValue(why, "--window", value, "WIDTHxHEIGHT in screen points, such as 540x960");
  });
  const app::OptionParser::Outcome outcome = parser.Parse(args, error);
  // Help counts as success: "--verbose --help" returns true with verbose already set, while a bad
  // option ahead of --help ends in an error.
  help = outcome == app::OptionParser::Outcome::Help;
  return outcome != app::OptionParser::Outcome::Error;
}

// The defaults named here are plain text, so a change to DesktopOptions or DefaultStorePath has to
// be repeated in it.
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
  // Only an absolute XDG_DATA_HOME counts: "/data" gives "/data/harborlight/save.db", while "data"
  // or an empty value falls through to HOME.
  if (xdgDataHome && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/harborlight/save.db";
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/harborlight/save.db";
  return {};
}

}  // namespace desktop
