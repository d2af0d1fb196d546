/*
 * Runs the simulator as a child process and checks how --set fills the save store before play, and
 * that equal inputs give equal runs. Good runs are judged by the JSON documents they print, which
 * the tests index in the order they ask for them. Bad ones are judged by exit status and error
 * text, and then by opening the same database file in this process. The store's backend is set
 * through static calls, so the test that installs one also takes it out again.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/store/save_store.h"
#include "engine/store/sqlite_store.h"
#include "tests/app/sim_run_support.h"

using nlohmann::json;
using sim_test::RunSim;
using sim_test::ScratchFolder;

namespace {

// Int and Text build an entry in the shape the store dump gives it, so a comparison covers the
// kind as well as the value: Int(1) does not equal Text("1").
json Int(int value) { return {{"kind", "int"}, {"value", value}}; }
json Text(const std::string& value) { return {{"kind", "string"}, {"value", value}}; }

}  // namespace

TEST_CASE("--set stores each value in its key's kind before the start-up; a later one wins") {
  ScratchFolder folder;
  // KEY_StoryIndex is given twice, as 1 and then as 2, the second time in the --set=KEY=VALUE
  // spelling, so one run covers both spellings and the order.
  const auto result = RunSim({"--store", folder / "save.db", "--frames", "3", "--set", "KEY_FocusIslandIndex=0",
                              "--set", "KEY_StoryIndex=1", "--set=KEY_StoryIndex=2", "--set", "IS_MUTE_KEY=true",
                              "--set", "IS_VIBRATE_KEY=false", "--set", "IslandLock_2=1", "--set",
                              "INTERUPTION_TIME=110000000000000000000000000000000000000000000000000000000000000", "--set", "KEY_COIN_AMOUNT=-5", "--dump-store"});
  REQUIRE(result.status == 0);
  const auto documents = result.Documents();
  // The store dump is the one document asked for. REQUIRE stops the test here before documents[0]
  // could be read from an empty list.
  REQUIRE(documents.size() == 1);
  const json& store = documents[0];
  CHECK(store["KEY_FocusIslandIndex"] == Int(0));
  CHECK(store["KEY_StoryIndex"] == Int(2));
  CHECK(store["IslandLock_2"] == Int(1));
  CHECK(store["KEY_COIN_AMOUNT"] == Int(-5));
  // A start time far ahead of the clock: the start-up's own stamp cannot move it back.
  CHECK(store["INTERUPTION_TIME"] == Text("110000000000000000000000000000000000000000000000000000000000000"));
  // The cached settings are written back on quitting: they were read from what --set stored.
  CHECK(store["IS_MUTE_KEY"] == Text("IS_MUTE_KEY"));
  CHECK(store["IS_VIBRATE_KEY"] == Text(""));
  // The start-up ran after them.
  CHECK(store["Chara_0_Unlocked"] == Int(1));
}

TEST_CASE("the game starts on what --set stored: on the island instead of at sea") {
  struct Case {
    const char* focus;
    bool onIsland;
  };
  // The two runs differ in the focus index alone; the story index is 2 in both. Index 999 must
  // leave the sea active, index 0 the island.
  for (const Case& c : {Case{"KEY_FocusIslandIndex=999", false}, Case{"KEY_FocusIslandIndex=0", true}}) {
    CAPTURE(c.focus);
    const auto result = RunSim({"--frames", "10", "--set", c.focus, "--set", "KEY_StoryIndex=2", "--dump",
                                "IslandGroup", "--dump", "SeaGroup"});
    REQUIRE(result.status == 0);
    const auto documents = result.Documents();
    // The first document is IslandGroup and the second SeaGroup, as asked for above; exactly one
    // of the two groups may be active.
    REQUIRE(documents.size() == 2);
    CHECK(documents[0]["activeInHierarchy"] == c.onIsland);
    CHECK(documents[1]["activeInHierarchy"] == !c.onIsland);
  }
}

TEST_CASE("a bad --set is a clear error with exit status 2 and leaves the store as it was") {
  ScratchFolder folder;
  const std::string file = folder / "save.db";
  // Puts one known entry into the file, then takes the backend out, so that nothing in this
  // process goes on using the file through SaveStore while the children run.
  hl::SaveStore::UseBackend(hl::OpenSqliteStore(file));
  hl::SaveStore::SetInt("KEY_COIN_AMOUNT", 77);
  hl::SaveStore::UseBackend(nullptr);

  struct Case {
    std::vector<std::string> sets;
    const char* message;
  };
  // The second case puts a good setting before the bad one, so a list applied piece by piece would
  // leave KEY_StoryIndex behind in the file. 99999999999 is made of digits only but does not fit a
  // 32-bit int.
  const Case cases[] = {
      {{"KEY_NoSuchKey=1"}, "no key \"KEY_NoSuchKey\""},
      {{"KEY_StoryIndex=2", "Coins=5"}, "no key \"Coins\""},
      {{"KEY_StoryIndex=two"}, "whole number"},
      {{"KEY_COIN_AMOUNT=99999999999"}, "whole number"},
      {{"KEY_COIN_AMOUNT="}, "whole number"},
      {{"IS_MUTE_KEY=1"}, "true or false"},
      {{"TIME_OF_PUSHED_HOUSEAD_BUTTON_KEY=yesterday"}, "date"},
      {{"INTERUPTION_TIME=12"}, "binary digits"},
      {{"HIGH_SCORE_KEY=%%"}, "base64"},
      {{"IslandLock_x=1"}, "no key"},
      {{"KEY_StoryIndex"}, "KEY=VALUE"},
      {{"=2"}, "KEY=VALUE"},
  };
  for (const Case& c : cases) {
    CAPTURE(c.sets.back());
    // The dump is asked for although it must not come: empty output shows that the run stopped
    // before it.
    std::vector<std::string> args = {"--store", file, "--dump-store"};
    for (const std::string& set : c.sets) {
      args.push_back("--set");
      args.push_back(set);
    }
    const auto result = RunSim(args);
    CHECK(result.status == 2);
    CHECK(result.out.empty());
    CHECK(result.err.find("--set") != std::string::npos);
    CHECK(result.err.find(c.message) != std::string::npos);
  }
  hl::SaveStore::UseBackend(hl::OpenSqliteStore(file));
  // All cases share the one file, so a write by any of them would show here as a further entry.
  // That includes the start-up's own writes, such as Chara_0_Unlocked.
  const auto entries = hl::SaveStore::Entries();
  hl::SaveStore::UseBackend(nullptr);
  REQUIRE(entries.size() == 1);
  CHECK(entries[0].key == "KEY_COIN_AMOUNT");
}

TEST_CASE("the same seed, clock, store and input give the same run: the same store and object dumps") {
  ScratchFolder folder;
  const std::string input =
      folder.Write("play.txt", "5 down 320 500\ndrag 6 320 500 420 300 40\n50 up 420 300\n"
                               "80 down 100 900\n81 up 100 900\n");
  // Each call names its own store file, so no run begins with what an earlier one saved. The clock
  // is fixed by --now, which leaves the seed as the only input that varies.
  const auto run = [&](const std::string& store, const char* seed) {
    const auto result = RunSim({"--store", folder / store, "--seed", seed, "--now", "2026-12-24T18:00:00Z", "--frames",
                                "600", "--input", input, "--set",
                                "KEY_FocusIslandIndex=0", "--set", "KEY_StoryIndex=2", "--dump-store", "--dump",
                                "MainManager/AudioManager", "--dump", "IslandGroup/Hero", "--dump",
                                "IslandGroup/Enemies/Deckhand Lv1 A"});
    CHECK(result.status == 0);
    std::vector<nlohmann::json> documents = result.Documents();
    // One store dump and three object dumps. They are joined into one string, so that a single
    // comparison covers them all.
    CHECK(documents.size() == 4);
    return nlohmann::json(documents).dump();
  };
  const std::string first = run("first.db", "7");
  CHECK(run("second.db", "7") == first);
  // The dumps carry the seeded play: another seed sends the island's enemies elsewhere.
  CHECK(run("third.db", "8") != first);
}
