#include <doctest/doctest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/sim_options.h"
#include "app/sim/sim_run.h"
#include "engine/log/debug.h"
#include "engine/store/sqlite_store.h"
#include "tests/robustness/robustness_run.h"

// The kill storm: the bot plays the chapter on a real save and the process is killed right
// after its n-th commit, for every n of a range, then started again on the same save. Every
// commit is told to the test as it lands, so after each kill the save must hold exactly the
// commits made, each whole, and every commit must keep the coins consistent with what they
// bought. In the end the chapter must clear.
//
// HL_STORM_SEEDS (bot seeds, "1,2"), HL_STORM_FIRST and HL_STORM_LAST (the range of n) and
// HL_STORM_KILLS (kills per seed, going round the range again as needed) make longer hunts;
// HL_STORM_FROM=new plays the whole chapter from a new save.

namespace {

using namespace robustness;
namespace fs = std::filesystem;
using Model = std::map<std::string, hl::StoreValue>;
using Commit = std::vector<hl::StoreChange>;

constexpr const char* kNow = "2026-12-24T18:00:00Z";
constexpr const char* kCoins = "KEY_COIN_AMOUNT";
// The storm starts on the island before the second island's lock, with the coins for it and
// for the hero's levels: the kills fall among lock payments and purchases, and the boss and the
// chapter's end follow within a minute of play.
constexpr const char* kStart[] = {"--set", "KEY_FocusIslandIndex=0", "--set", "KEY_StoryIndex=2",
                                  "--set", "KEY_COIN_AMOUNT=6000"};

struct StormSettings {
  std::vector<std::uint64_t> seeds = {3};
  int first = 1;
  int last = 30;
  int kills = 30;
  bool wholeChapter = false;  // from a new save rather than from the island
};

int EnvInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

StormSettings ReadStormSettings() {
  StormSettings settings;
  if (const char* seeds = std::getenv("HL_STORM_SEEDS"); seeds && *seeds) {
    settings.seeds.clear();
    std::stringstream list(seeds);
    std::string seed;
    while (std::getline(list, seed, ',')) settings.seeds.push_back(std::strtoull(seed.c_str(), nullptr, 10));
  }
  settings.first = EnvInt("HL_STORM_FIRST", settings.first);
  settings.last = EnvInt("HL_STORM_LAST", settings.last);
  settings.kills = EnvInt("HL_STORM_KILLS", settings.kills);
  const char* from = std::getenv("HL_STORM_FROM");
  settings.wholeChapter = from && std::string(from) == "new";
  return settings;
}

// A commit on the pipe: one line per change, "P|E|A <key size> <key><kind> <text size> <text>".
std::string Encode(const Commit& commit) {
  std::string out;
  for (const hl::StoreChange& change : commit) {
    using Kind = hl::StoreChange::Kind;
    const char op = change.kind == Kind::Put ? 'P' : change.kind == Kind::Erase ? 'E' : 'A';
    std::string text;
    if (const int* i = std::get_if<int>(&change.value)) text = std::to_string(*i);
    if (const float* f = std::get_if<float>(&change.value)) {
      char number[32];
      std::snprintf(number, sizeof number, "%.9g", static_cast<double>(*f));
      text = number;
    }
    if (const std::string* s = std::get_if<std::string>(&change.value)) text = *s;
    out += op;
    out += ' ' + std::to_string(change.key.size()) + ' ' + change.key + std::to_string(change.value.index()) + ' ' +
           std::to_string(text.size()) + ' ' + text + '\n';
  }
  return out + "C\n";
}

std::vector<Commit> Decode(const std::string& bytes) {
  std::vector<Commit> commits;
  Commit current;
  std::size_t at = 0;
  const auto number = [&] {
    const std::size_t end = bytes.find(' ', at);
    const std::size_t value = std::stoul(bytes.substr(at, end - at));
    at = end + 1;
    return value;
  };
  while (at + 2 <= bytes.size()) {
    const char op = bytes[at];
    at += 2;
    if (op == 'C') {
      commits.push_back(std::move(current));
      current.clear();
      continue;
    }
    hl::StoreChange change;
    using Kind = hl::StoreChange::Kind;
    change.kind = op == 'P' ? Kind::Put : op == 'E' ? Kind::Erase : Kind::EraseAll;
    const std::size_t keySize = number();
    change.key = bytes.substr(at, keySize);
    at += keySize;
    const int kind = bytes[at] - '0';
    at += 2;
    const std::size_t textSize = number();
    const std::string text = bytes.substr(at, textSize);
    at += textSize + 1;
    if (kind == 0) change.value = std::stoi(text);
    if (kind == 1) change.value = std::stof(text);
    if (kind == 2) change.value = text;
    current.push_back(std::move(change));
  }
  // A commit cut short by the kill never landed as far as the test knows: the save then holds
  // more than the model, and the check says so.
  return commits;
}

struct Run {
  std::vector<Commit> commits;
  bool killed = false;
  int status = -1;
};

// Plays the bot in a child on `save`, killed right after its `killAfter`-th commit (never at 0).
// The first run only stores the start and quits.
Run PlayChild(const fs::path& save, std::uint64_t seed, int killAfter, bool first, const fs::path& output) {
  int ends[2];
  REQUIRE(pipe(ends) == 0);
  const pid_t child = fork();
  REQUIRE(child >= 0);
  if (child == 0) {
    close(ends[0]);
    // A bot stuck for good ends here, and the run's status says so, rather than at ctest's timeout.
    alarm(600);
    const int log = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (log >= 0) {
      dup2(log, 1);
      dup2(log, 2);
    }
    const int fd = ends[1];
    int commits = 0;
    hl::SetStoreCommitHookForTests([fd, killAfter, &commits](const Commit& commit) {
      const std::string bytes = Encode(commit);
      for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) _exit(3);
        done += static_cast<std::size_t>(n);
      }
      if (++commits == killAfter) raise(SIGKILL);
    });
    sim::SimOptions options;
    std::string error;
    std::vector<std::string> args = {"--bot", "--store", save.string(), "--seed", std::to_string(seed), "--now", kNow};
    if (first) {
      args.insert(args.end(), std::begin(kStart), std::end(kStart));
      args.insert(args.end(), {"--frames", "0"});
    }
    if (sim::ParseSimOptions(args, options, error) != sim::ParseOutcome::Run) _exit(4);
    const int status = sim::RunSim(options);
    std::fflush(nullptr);
    _exit(status);
  }
  close(ends[1]);
  std::string bytes;
  char buffer[4096];
  ssize_t n;
  while ((n = read(ends[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
  close(ends[0]);
  int status = 0;
  REQUIRE(waitpid(child, &status, 0) == child);
  Run run;
  run.commits = Decode(bytes);
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

int IntOf(const Model& model, const std::string& key, int fallback) {
  const auto it = model.find(key);
  const int* value = it == model.end() ? nullptr : std::get_if<int>(&it->second);
  return value ? *value : fallback;
}

// The price each lock starts at when nothing is stored: the scene's.
int StartPrice(const std::string& key) {
  return key == "IslandLock_2_Price" ? 1500 : key == "IslandLock_3_Price" ? 3000 : 100;
}

bool IsPrice(const std::string& key) {
  return key.size() > 6 && key.compare(key.size() - 6, 6, "_Price") == 0 &&
         (key.rfind("IslandLock_", 0) == 0 || key.rfind("SeaZone_", 0) == 0);
}

bool IsLevel(const std::string& key) {
  return key.rfind("KEY_Player_", 0) == 0 && key.find("Level") != std::string::npos;
}

void ApplyTo(Model& model, const Commit& commit) {
  for (const hl::StoreChange& change : commit) {
    if (change.kind == hl::StoreChange::Kind::EraseAll) model.clear();
    if (change.kind == hl::StoreChange::Kind::Erase) model.erase(change.key);
    if (change.kind == hl::StoreChange::Kind::Put) model.insert_or_assign(change.key, change.value);
  }
}

// What a commit does to the coins must be paid for in that same commit: a kill right after it
// would keep exactly this. Coins spent on a lock equal the price paid off (the last coins may
// fall short of one step, which the lock then takes whole); coins spent elsewhere buy a level;
// a level comes with its coins; the party's fall halves the coins with nothing bought.
std::string CheckCommit(const Model& before, const Commit& commit) {
  Model after = before;
  ApplyTo(after, commit);
  const int coinsBefore = IntOf(before, kCoins, 0);
  const int coinsAfter = IntOf(after, kCoins, 0);
  const int spent = coinsBefore - coinsAfter;
  int paid = 0;
  int levels = 0;
  for (const hl::StoreChange& change : commit) {
    if (IsPrice(change.key)) paid += IntOf(before, change.key, StartPrice(change.key)) - IntOf(after, change.key, 0);
    if (IsLevel(change.key)) levels += IntOf(after, change.key, 1) - IntOf(before, change.key, 1);
  }
  const std::string coins = " (coins " + std::to_string(coinsBefore) + " -> " + std::to_string(coinsAfter) + ")";
  if (paid > 0 && spent != paid && !(coinsAfter == 0 && spent > 0 && spent < paid)) {
    return "a lock was paid " + std::to_string(paid) + " for " + std::to_string(spent) + " coins" + coins;
  }
  if (paid > 0) return {};
  if (levels > 0 && spent <= 0) return "a level was bought without its coins" + coins;
  const bool fall = coinsAfter == (coinsBefore >= 100 ? coinsBefore / 2 : 0);
  if (spent > 0 && levels <= 0 && !fall) return "coins were spent on nothing" + coins;
  return {};
}

// The save after a kill, read the way the next launch reads it (its full integrity check
// included), from a copy so that the next run meets the killed files as they are.
std::string CheckSave(const fs::path& save, const Model& model) {
  const fs::path copy = save.parent_path() / "check" / "save.db";
  std::error_code ignored;
  fs::remove_all(copy.parent_path(), ignored);
  fs::create_directories(copy.parent_path());
  for (const char* suffix : {"", "-wal"}) {
    if (fs::exists(save.string() + suffix)) fs::copy_file(save.string() + suffix, copy.string() + suffix);
  }
  hl::LogCapture log;
  const std::vector<hl::StoreEntry> entries = hl::OpenSqliteStore(copy.string())->LoadAll();
  if (!WarningsOf(log).empty()) return "the save does not open cleanly:" + WarningsOf(log);
  Model read;
  for (const hl::StoreEntry& entry : entries) read.insert_or_assign(entry.key, entry.value);
  for (const auto& [key, value] : model) {
    const auto it = read.find(key);
    if (it == read.end() || !(it->second == value)) {
      return "\"" + key + "\" was committed but is not in the save as written";
    }
  }
  for (const auto& [key, value] : read) {
    if (model.find(key) == model.end()) return "\"" + key + "\" is in the save but was never committed";
  }
  return {};
}

}  // namespace

TEST_CASE("robustness: storm of kills right after commits keeps every write group whole and the chapter clears") {
  const StormSettings settings = ReadStormSettings();
  REQUIRE(settings.first >= 1);
  REQUIRE(settings.last >= settings.first);
  for (const std::uint64_t seed : settings.seeds) {
    CAPTURE(seed);
    const fs::path folder = WorkFolder() / ("storm-" + std::to_string(seed));
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
    const fs::path save = folder / "save.db";
    const fs::path output = folder / "runs.log";
    Model model;
    bool cleared = false;
    const auto replay = [&](const Run& run, const std::string& which) {
      for (std::size_t i = 0; i < run.commits.size(); ++i) {
        const std::string problem = CheckCommit(model, run.commits[i]);
        CHECK_MESSAGE(problem.empty(), which << ", commit " << i + 1 << ": " << problem);
        ApplyTo(model, run.commits[i]);
      }
    };
    if (!settings.wholeChapter) {
      const Run start = PlayChild(save, seed, 0, true, output);
      // Status 1: the bot has not cleared the chapter in no frames.
      REQUIRE_MESSAGE(start.status == 1, "the start could not be stored; see " << output.string());
      replay(start, "seed " + std::to_string(seed) + ", the start");
    }
    const int span = settings.last - settings.first + 1;
    for (int kill = 0; kill < settings.kills && !cleared; ++kill) {
      const int n = settings.first + kill % span;
      const std::string which = "seed " + std::to_string(seed) + ", kill " + std::to_string(kill) + " after commit " +
                                std::to_string(n) + " (HL_STORM_SEEDS=" + std::to_string(seed) + ")";
      const Run run = PlayChild(save, seed, n, false, output);
      // A run that ends before its n-th commit has cleared the chapter, or failed.
      REQUIRE_MESSAGE((run.killed || run.status == 0),
                      which << ": the run ended with status " << run.status
                            << " (-1: killed by a signal, such as the watchdog's); see " << output.string());
      // The kill comes right after the n-th commit, so exactly n were told.
      if (run.killed) {
        CHECK_MESSAGE(run.commits.size() == static_cast<std::size_t>(n),
                      which << ": " << run.commits.size() << " commits told");
      }
      replay(run, which);
      cleared = !run.killed;
      const std::string problem = CheckSave(save, model);
      CHECK_MESSAGE(problem.empty(), which << ": " << problem);
    }
    if (!cleared) {
      const Run run = PlayChild(save, seed, 0, false, output);
      CHECK_MESSAGE(run.status == 0, "seed " << seed << ": the last run ended with status " << run.status << "; see "
                                             << output.string());
      replay(run, "seed " + std::to_string(seed) + ", the last run");
      CHECK(CheckSave(save, model).empty());
    }
    CHECK(IntOf(model, "KEY_IsClearFirstIsland", 0) == 1);
  }
}
