/*
 * Plays the game through the runner's bot in child processes and judges it from outside, by exit
 * status, JSON documents on standard output and milestone lines on standard error. RunBot covers
 * runs that end by themselves; KillAfterMilestones manages its own child because it has to stop it
 * midway. Progress passes between runs only through the store file, so tests that resume a game
 * reuse one path and the others take a fresh one. StoredInt and CheckKept then compare the dumped
 * stores.
 */
#include <doctest/doctest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/app/sim_run_support.h"

using nlohmann::json;
using sim_test::RunSim;
using sim_test::ScratchFolder;

namespace {

// One fixed clock for every run: two runs can be compared only if the time of day does not differ
// between them.
constexpr const char* kNow = "2026-12-24T18:00:00Z";
// The bot's cap in these tests: half an hour of game time.
constexpr int kCap = 30 * 60 * 60;

struct BotResult {
  int status = -1;
  json result;  // the last line of standard output
  json store;   // when asked for
  std::string err;
};

// Runs the bot to its end on the given store. The result is the last document and a store dump
// comes just before it, so of two documents the store is index 0 and the result index 1. Without a
// dump `store` stays null; without any document `result` does too.
BotResult RunBot(const std::string& store, std::uint64_t seed, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"--bot", "--store", store, "--seed", std::to_string(seed), "--now", kNow};
  args.insert(args.end(), extra.begin(), extra.end());
  const auto run = RunSim(args);
  BotResult out{run.status, nullptr, nullptr, run.err};
  const auto documents = run.Documents();
  if (!documents.empty()) out.result = documents.back();
  if (documents.size() >= 2) out.store = documents[documents.size() - 2];
  return out;
}

// A missing key reads as -1, below any count or flag from 0 up. CheckKept thus accepts a key
// absent from both stores, but fails when a stored 0 disappears, since -1 >= 0 is false.
long long StoredInt(const json& store, const char* key) {
  return store.contains(key) ? store[key]["value"].get<long long>() : -1;
}

// Progress that must never go back once the store holds it.
void CheckKept(const json& before, const json& after) {
  for (const char* key : {"KEY_StoryIndex", "KEY_IsUnlockElina", "KEY_IsClearFirstIsland", "IslandLock_2",
                          "KEY_Player_HPLevel", "KEY_Player_AttackPowerLevel", "KEY_Player_DefencePowerLevel"}) {
    CAPTURE(key);
    CHECK(StoredInt(after, key) >= StoredInt(before, key));
  }
}

// Starts the bot on `store` and kills it outright (no quit path) once it has told `milestones`
// milestone lines; the last line it told, or nothing when it ended first.
std::string KillAfterMilestones(const std::string& store, int milestones) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "";
  const pid_t child = ::fork();
  // The forked copy must not return into the test program: it either becomes the runner or leaves
  // through _exit, which skips the exit handlers and buffered output inherited from the parent.
  if (child == 0) {
    ::dup2(pipeEnds[1], 2);
    const int nothing = ::open("/dev/null", O_WRONLY);
    ::dup2(nothing, 1);
    ::close(pipeEnds[0]);
    ::execl(HL_SIM_PATH, HL_SIM_PATH, "--bot", "--store", store.c_str(), "--seed", "5", "--now", kNow,
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  // The parent's write end is closed by now, so fgets gets end of file once the child is gone;
  // with it open the loop would wait for ever.
  FILE* err = ::fdopen(pipeEnds[0], "r");
  std::string told;
  int seen = 0;
  char line[512];
  while (err && std::fgets(line, sizeof line, err)) {
    // A starts-with test: rfind from position 0 can only match there. Other lines on standard
    // error do not count as milestones.
    if (std::string(line).rfind("bot: ", 0) != 0) continue;
    told = line;
    if (++seen == milestones) {
      ::kill(child, SIGKILL);
      break;
    }
  }
  if (err) std::fclose(err);
  // Waiting makes sure the child is gone before the caller opens the same store again.
  int status = 0;
  ::waitpid(child, &status, 0);
  return told;
}

}  // namespace

TEST_CASE("the bot plays the chapter from a fresh store to the coming-soon screen, telling each milestone" *
          doctest::test_suite("bot-clear")) {
  const ScratchFolder folder;
  for (std::uint64_t seed : {1u, 4u}) {
    CAPTURE(seed);
    const BotResult run = RunBot(folder / ("fresh_" + std::to_string(seed) + ".db"), seed,
                                 {"--frames", std::to_string(kCap), "--dump-store"});
    REQUIRE_MESSAGE(run.status == 0, run.err);
    CHECK(run.result["cleared"] == true);
    CHECK(run.result["story_index"] == 5);
    const long long frames = run.result["frames"].get<long long>();
    CHECK(frames < kCap);
    CHECK(run.result["game_seconds"].get<double>() == doctest::Approx(static_cast<double>(frames) / 60.0).epsilon(0.001));
    CHECK(StoredInt(run.store, "KEY_IsClearFirstIsland") == 1);
    CHECK(StoredInt(run.store, "KEY_IsUnlockElina") == 1);
    CHECK(StoredInt(run.store, "IslandLock_2") == 1);
    // A line for every story on the way, from the first at sea to the chapter's end.
    for (const char* story : {"bot: story 0,", "bot: story 1,", "bot: story 2,", "bot: story 3,", "bot: story 5,"}) {
      // The comma closes the number, so a line for story 10 could not pass for story 1.
      CAPTURE(story);
      CHECK(run.err.find(story) != std::string::npos);
    }
  }
}

// The runner counts 60 frames to a second, so 600 frames are 10 seconds of game time. Status 1
// marks a game that ran but was not cleared; bad options give 2.
TEST_CASE("a game cut short is not cleared and says so; the cap is the game time given" * doctest::test_suite("bot-clear")) {
  const ScratchFolder folder;
  const BotResult run = RunBot(folder / "short.db", 1, {"--frames", "600"});
  CHECK(run.status == 1);
  CHECK(run.result["cleared"] == false);
  CHECK(run.result["frames"] == 600);
  CHECK(run.result["game_seconds"].get<double>() == doctest::Approx(10.0));
}

TEST_CASE("options that cannot go with the bot stop the runner before it starts, naming the fault" *
          doctest::test_suite("bot-clear")) {
  const ScratchFolder folder;
  const std::string script = folder.Write("input.txt", "10 down 320 500\n");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--bot", "--input", script}, "--bot plays its own input"},
      {{"--record", folder / "played.txt"}, "--record writes what --bot plays"},
      {{"--bot=yes"}, "--bot takes no value"},
      {{"--bot", "--record", folder / "missing/played.txt", "--frames", "5"}, "cannot be written"},
  };
  for (const Case& c : cases) {
    CAPTURE(c.message);
    const auto run = RunSim(c.args);
    CHECK(run.status == 2);
    CHECK(run.err.find(c.message) != std::string::npos);
    CHECK(run.out.empty());
  }
}

TEST_CASE("what the bot played, replayed as an input script on a fresh store, ends in the same store" *
          doctest::test_suite("bot-replay")) {
  const ScratchFolder folder;
  const std::string record = folder / "played.txt";
  const BotResult bot = RunBot(folder / "bot.db", 2, {"--record", record, "--dump-store"});
  REQUIRE_MESSAGE(bot.status == 0, bot.err);
  // The script holds only input, so the replay is told to run exactly as many frames as the bot
  // did. Seed and clock must match too, or the two stores could differ.
  const std::string frames = std::to_string(bot.result["frames"].get<long long>());
  const auto replay = RunSim({"--store", folder / "replay.db", "--seed", "2", "--now", kNow, "--input", record,
                              "--frames", frames, "--dump-store"});
  REQUIRE_MESSAGE(replay.status == 0, replay.err);
  const auto documents = replay.Documents();
  REQUIRE(documents.size() == 1);
  CHECK(documents[0] == bot.store);
  CHECK(StoredInt(documents[0], "KEY_IsClearFirstIsland") == 1);
}

TEST_CASE("the bot finishes a game stopped at any point, keeping what was earned" * doctest::test_suite("bot-resume")) {
  const ScratchFolder folder;
  // Just landed, and deep in the island's fights (the kills below cut it at sea).
  for (int cut : {4300, 20000}) {
    CAPTURE(cut);
    const std::string store = folder / ("cut_" + std::to_string(cut) + ".db");
    const BotResult first = RunBot(store, 3, {"--frames", std::to_string(cut), "--dump-store"});
    // A run cut at its frame limit ends with 1, which is expected here; 2 would be a real error.
    REQUIRE_MESSAGE(first.status <= 1, first.err);
    const BotResult second = RunBot(store, 3, {"--frames", std::to_string(kCap), "--dump-store"});
    REQUIRE_MESSAGE(second.status == 0, second.err);
    CHECK(second.result["cleared"] == true);
    CheckKept(first.store, second.store);
  }
}

TEST_CASE("the bot finishes a game whose runner was killed outright, again and again, losing nothing" *
          doctest::test_suite("bot-kill")) {
  const ScratchFolder folder;
  const std::string store = folder / "killed.db";
  json last = nullptr;
  for (int kill = 0; kill < 3; ++kill) {
    CAPTURE(kill);
    const std::string told = KillAfterMilestones(store, 2);
    REQUIRE_MESSAGE(!told.empty(), "the bot told no milestone before it was killed");
    // Runs no frames, to dump what the kill left without playing on.
    const auto kept = RunSim({"--store", store, "--now", kNow, "--frames", "0", "--dump-store"});
    REQUIRE_MESSAGE(kept.status == 0, kept.err);
    const json saved = kept.Documents().at(0);
    // What the last line told had reached the store before the kill.
    const int toldStory = std::stoi(told.substr(told.find("story ") + 6));
    // From "bot: story 3, ..." the parse starts after "story " and stops at the comma, giving 3.
    // The store may be ahead of that, as the bot plays on until the signal arrives.
    CHECK(StoredInt(saved, "KEY_StoryIndex") >= toldStory);
    if (!last.is_null()) CheckKept(last, saved);
    last = saved;
  }
  const BotResult finish = RunBot(store, 5, {"--frames", std::to_string(kCap), "--dump-store"});
  REQUIRE_MESSAGE(finish.status == 0, finish.err);
  CHECK(finish.result["cleared"] == true);
  CheckKept(last, finish.store);
}
