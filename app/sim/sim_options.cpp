/*
 * Turns the runner's command line into a filled SimOptions, or an error text for the option at
 * fault. Flags write to the options directly, while an option with a value goes through one
 * function that stores the text only once it has passed its checks. Rules that join two options
 * wait until parsing is done, so their order on the command line does not matter. Dumps and saved
 * values are appended to lists, which RunSim works through in the order given.
 */
#include "app/sim/sim_options.h"

#include <climits>
#include <cstdio>

#include "app/common/option_parser.h"

namespace sim {
namespace {

// `month` must be 1 to 12, as it indexes the table; Apply checks that first. A century is a leap
// year only when 400 divides it: February has 29 days in 2000 but 28 in 2100.
int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// Applies one option that takes a value; false with `error` set when the value is wrong.
bool Apply(const std::string& name, const std::string& value, SimOptions& options, std::string& error) {
  const auto bad = [&](const char* expected) { return app::RefuseValue(error, name, value, expected); };
  if (name == "--seed") {
    unsigned long long seed = 0;
    if (!app::ParseWholeNumber(value, 0, ULLONG_MAX, seed)) return bad("a whole number from 0");
    options.seed = seed;
  } else if (name == "--frames") {
    unsigned long long frames = 0;
    // The INT_MAX bound makes the cast to int below lossless. Zero is accepted: RunSim's loop then
    // takes no step.
    if (!app::ParseWholeNumber(value, 0, INT_MAX, frames)) return bad("a whole number from 0");
    options.frames = static_cast<int>(frames);
    // Kept apart from the number, since --frames 60 looks the same as the default of 60 and must
    // still hold against the bot's own default.
    options.framesGiven = true;
  } else if (name == "--lang") {
    if (value != "en" && value != "ja") return bad("en or ja");
    options.language = value;
  } else if (name == "--screen") {
    int width = 0;
    int height = 0;
    if (!app::ParseSize(value, INT_MAX, width, height)) return bad("WIDTHxHEIGHT in pixels, such as 640x1136");
    options.screenWidth = width;
    options.screenHeight = height;
  } else if (name == "--now") {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char zone = 0, extra = 0;
    // Seven conversions mean six numbers and one character after them. A missing Z stops the count
    // at 6, and anything behind it, as in 18:00:00Zx, fills `extra` and makes it 8. The widths
    // keep a long run of digits from overflowing an int.
    const bool read = std::sscanf(value.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%c", &year, &month, &day, &hour, &minute,
                                  &second, &zone, &extra) == 7;
    // The month is tested before DaysInMonth is called, and || stops at the first true test, so
    // the table is not read out of range. The tests below zero are needed because %2d also reads a
    // sign, as in -5.
    if (!read || zone != 'Z' || year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 ||
        second < 0) {
      return bad("a UTC time such as 2026-12-24T18:00:00Z");
    }
    options.now = game::DateTime::FromParts(year, month, day, hour, minute, second, game::DateTimeKind::Utc).Ticks();
  } else if (name == "--set") {
    // Splits at the first equals sign, so the value may hold more of them: A=b=c gives the key A
    // and the value b=c. An empty key is refused here; an empty value is left for ParseSavedValue
    // to judge.
    const std::size_t equals = value.find('=');
    if (equals == std::string::npos || equals == 0) return bad("KEY=VALUE");
    std::string why;
    std::optional<game::SavedValue> saved = game::ParseSavedValue(value.substr(0, equals), value.substr(equals + 1), why);
    if (!saved) {
      error = "--set " + value + ": " + why;
      return false;
    }
    options.sets.push_back(std::move(*saved));
  } else if (value.empty()) {
    // The options from here on all take a path, so one test covers them. It must stay below the
    // others, which judge their own text.
    return bad("a path");
  } else if (name == "--store") {
    options.store = value;
  } else if (name == "--input") {
    options.input = value;
  } else if (name == "--content") {
    options.content = value;
  } else if (name == "--assets") {
    options.assets = value;
  } else if (name == "--record") {
    options.record = value;
  } else if (name == "--screenshot") {
    options.screenshot = value;
  } else {
    // Only --dump is left among the names ParseSimOptions registers. A new option with a value
    // needs its own branch above, or its text would be taken for the path of an object to dump.
    options.dumps.push_back({false, value});
  }
  return true;
}

}  // namespace

// The handlers write straight into `options` and nothing is rolled back on Error, so `options` may
// then be partly filled.
ParseOutcome ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error) {
  app::OptionParser parser;
  // Both dump flags append to the list that --dump uses, which keeps the order asked across the
  // three options.
  parser.Flag("--dump-store", [&] { options.dumps.push_back({true, ""}); });
  parser.Flag("--dump-ui", [&] { options.dumps.push_back({false, "", true}); });
  parser.Flag("--bot", [&] { options.bot = true; });
  parser.Flag("--verbose", [&] { options.verbose = true; });
  for (const char* name : {"--store", "--seed", "--now", "--lang", "--screen", "--frames", "--input", "--dump",
                           "--content", "--assets", "--set", "--screenshot", "--record"}) {
    // `name` is captured by value because the handler runs later, in Parse, when the loop variable
    // is gone; the literal it points to lives as long as the program.
    parser.Value(name, [&options, name](const std::string& value, std::string& why) {
      return Apply(name, value, options, why);
    });
  }
  switch (parser.Parse(args, error)) {
    case app::OptionParser::Outcome::Help:
      return ParseOutcome::Help;
    case app::OptionParser::Outcome::Error:
      return ParseOutcome::Error;
    case app::OptionParser::Outcome::Run:
      break;
  }
  if (options.bot && options.input) {
    error = "--bot plays its own input: it cannot take --input";
    return ParseOutcome::Error;
  }
  if (options.record && !options.bot) {
    error = "--record writes what --bot plays: give --bot too";
    return ParseOutcome::Error;
  }
  // With --bot alone the limit is 60 * 60 * 60 = 216000 frames; --bot --frames 60 stays at 60,
  // whichever comes first.
  if (options.bot && !options.framesGiven) options.frames = kBotFrames;
  return ParseOutcome::Run;
}

// The defaults in this text are typed by hand: seed 1, 60 frames and the bot's 216000 have to be
// changed here too when SimOptions or kBotFrames changes.
std::string SimUsage() {
  return "Usage: harborlight-sim [options]\n"
         "Runs Harborlight without a window or sound: the application start-up, the scene \"Game\",\n"
         "a number of frames at 60 per second, then the application-quit path.\n"
         "\n"
         "  --store PATH     the save store file (SQLite), created when missing;\n"
         "                   without it the store lives in memory for this run\n"
         "  --seed N         seed of the scene's random source (default 1)\n"
         "  --set KEY=VALUE  before the start-up, store VALUE under the save key KEY in the\n"
         "                   kind the game keeps there: a whole number, true or false for a\n"
         "                   flag, the stored text for a date or a map (such as\n"
         "                   --set KEY_FocusIslandIndex=0); may be given more than once\n"
         "  --now TIME       the wall clock the game reads starts at this UTC time (such as\n"
         "                   2026-12-24T18:00:00Z) and runs with the frames, so that a run\n"
         "                   repeats exactly, stamps included (default: the system clock)\n"
         "  --lang en|ja     the system language (default: from LANG)\n"
         "  --screen WxH     the screen size in pixels (default 640x1136)\n"
         "  --frames N       how many frames to run (default 60)\n"
         "  --input FILE     scripted pointer events by frame; \"F tap PATH\" taps the centre of\n"
         "                   the interface element at PATH (a missing one stops the run, status 2);\n"
         "                   \"F screen WxH\" turns the screen to that size from frame F\n"
         "  --bot            play the first chapter from the store as found to the coming-soon\n"
         "                   screen, by pointer input alone; --frames caps the game time (default\n"
         "                   216000, an hour). Each milestone is told on standard error (story,\n"
         "                   coins, bag, game time); after the dumps, one JSON line ends standard\n"
         "                   output: {\"cleared\": ..., \"game_seconds\": ..., \"frames\": ...,\n"
         "                   \"story_index\": ...}. Exit status 1 when the chapter was not cleared\n"
         "  --record FILE    with --bot, write the pointer events played as an input script; with\n"
         "                   --input FILE, the same seed, --now and --frames (the run's \"frames\")\n"
         "                   a fresh store plays the same game\n"
         "  --dump-store     after quitting, print every stored key as JSON\n"
         "  --dump-ui        after quitting, print every interface element on screen as JSON:\n"
         "                   path, kind, rectangle in screen pixels, sprite, text (with its colour\n"
         "                   and outline colour), fill, alpha\n"
         "  --dump PATH      after quitting, print the field lists of the object at PATH\n"
         "                   (\"Root/Child\"); may be given more than once\n"
         "  --content DIR    the content folder (default: content/ found above the program)\n"
         "  --assets DIR     the generated assets folder (default: assets/ found above the program)\n"
         "  --screenshot PNG after the frames, draw the last one at the screen size without a\n"
         "                   window and save it (exit status 2 where no GL can be had)\n"
         "  --verbose        print the game's developer log lines too (warnings and errors are\n"
         "                   always printed)\n"
         "  --help           print this text\n"
         "\n"
         "Dumps are printed in the order asked, one JSON document each. Time zone and language\n"
         "otherwise come from the environment (TZ, LANG).\n"
         "Exit status: 0 when the run completes, 1 when an object to dump is not there or\n"
         "--bot did not reach the coming-soon screen,\n"
         "2 for a bad option or --set, missing content or scene, a scene without the bot's markers\n"
         "(BotMarks/...) with --bot, an unreadable input script, or a\n"
         "fault in the content of the scene (nothing runs) or of a template copied during the run\n"
         "(after the dumps); each fault is named on standard error. The same options, store and\n"
         "input give the same run, frame for frame.\n";
}

}  // namespace sim
