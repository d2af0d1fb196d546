#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/foundation/date_time.h"
#include "game/foundation/saved_value.h"

namespace sim {

// How many frames --bot may play when --frames does not say: an hour of game time.
constexpr int kBotFrames = 60 * 60 * 60;

// What the headless runner was asked to do.
struct SimOptions {
  std::optional<std::string> store;  // without one the store lives in memory
  std::uint64_t seed = 1;
  std::optional<std::string> language;  // "en" or "ja"; otherwise from the environment
  std::optional<int> screenWidth;
  std::optional<int> screenHeight;
  int frames = 60;
  bool framesGiven = false;
  // Play the chapter by pointer input (--bot), writing what was played as a script (--record).
  bool bot = false;
  // Echo the game's developer log lines too, not only its warnings and errors.
  bool verbose = false;
  std::optional<std::string> record;
  std::optional<std::string> input;
  std::optional<std::string> content;
  std::optional<std::string> assets;
  // A picture of the last frame, drawn without a window at the screen size.
  std::optional<std::string> screenshot;
  // The wall clock the game reads starts at this UTC instant (ticks) and runs with the frames.
  std::optional<std::int64_t> now;
  // Stored in this order before the start-up.
  std::vector<game::SavedValue> sets;

  // After quitting, in the order asked: the store (an empty path) or an object's fields.
  struct Dump {
    bool store = false;
    std::string path;
    bool ui = false;  // every interface element on screen
  };
  std::vector<Dump> dumps;
};

enum class ParseOutcome { Run, Help, Error };

// Reads "--name value" and "--name=value" options; on Error, `error` says which option is wrong.
ParseOutcome ParseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error);

// The text of --help.
std::string SimUsage();

}  // namespace sim
