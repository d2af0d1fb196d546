/*
 * Calls the desktop option parser and the default store path directly, without running the game.
 * ParseDesktopOptions fills the options, help flag and error text that the caller hands in, and
 * returns false for a bad list. DefaultStorePath works from the two strings passed to it, so these
 * tests set no environment variables.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "app/desktop/desktop_options.h"

using namespace desktop;

TEST_CASE("the desktop options read the language, store, window and frames") {
  DesktopOptions options;
  // Starts true so that the check below proves the parser clears it.
  bool help = true;
  std::string error;
  REQUIRE(ParseDesktopOptions({"--lang", "ja", "--store=/tmp/s.db", "--window", "960x540", "--frames", "5", "--verbose"},
                              options, help, error));
  CHECK_FALSE(help);
  CHECK(options.language == "ja");
  CHECK(options.store == "/tmp/s.db");
  CHECK(options.width == 960);
  CHECK(options.height == 540);
  CHECK(options.frames == 5);
  CHECK(options.verbose);
  REQUIRE(ParseDesktopOptions({"--export-save", "-", "--import-save=in.txt"}, options, help, error));
  CHECK(options.exportSave == "-");
  CHECK(options.importSave == "in.txt");

  // A new object, since the first still holds the values read above.
  DesktopOptions defaults;
  REQUIRE(ParseDesktopOptions({}, defaults, help, error));
  CHECK(defaults.width == 540);
  CHECK(defaults.height == 960);
  CHECK_FALSE(defaults.language);
  CHECK_FALSE(defaults.verbose);
}

TEST_CASE("a bad desktop option is named") {
  const std::vector<std::vector<std::string>> cases = {
      {"--lang", "fr"}, {"--window", "0x960"}, {"--window", "540"}, {"--frames", "-1"},
      {"--store", ""},  {"--lang"},            {"--fullscreen"},    {"stray"},
      {"--import-save"}, {"--export-save", ""}, {"--window=16385x960"}, {"--help=yes"}};
  for (const auto& args : cases) {
    CAPTURE(args.front());
    DesktopOptions options;
    bool help = false;
    std::string error;
    CHECK_FALSE(ParseDesktopOptions(args, options, help, error));
    // Cuts the argument at its equals sign, so "--window=16385x960" must be named as "--window".
    // Without one, find gives npos and the whole argument is looked for.
    CHECK(error.find(args.front().substr(0, args.front().find('='))) != std::string::npos);
  }
}

TEST_CASE("--help stops the reading wherever it stands") {
  DesktopOptions options;
  bool help = false;
  std::string error;
  // --fullscreen is refused in the test above, but here it stands after --help and is not reached.
  CHECK(ParseDesktopOptions({"--frames", "5", "--help", "--fullscreen"}, options, help, error));
  CHECK(help);
}

TEST_CASE("the store lives in the user's data folder") {
  CHECK(DefaultStorePath("/data", "/home/kyle") == "/data/harborlight/save.db");
  CHECK(DefaultStorePath(nullptr, "/home/kyle") == "/home/kyle/.local/share/harborlight/save.db");
  // A relative XDG_DATA_HOME is to be ignored.
  CHECK(DefaultStorePath("relative", "/home/kyle") == "/home/kyle/.local/share/harborlight/save.db");
  // With neither folder given the path is empty, which callers must expect.
  CHECK(DefaultStorePath(nullptr, nullptr).empty());
}
