/*
 * Runs the headless game with whole argument lists and judges it by exit status, by the text on
 * out and err, and by the JSON documents read back from out. Status 2 stands for options, content
 * or input that the runner refuses; status 1 for a run that finished but was asked to dump an
 * object it could not find. Tests that need files write them to a ScratchFolder of their own and
 * pass the paths as options, so one test's scene, store or script does not reach another. One test
 * also opens the store itself, before and after the run.
 */
#include <doctest/doctest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/save_store.h"
#include "engine/store/sqlite_store.h"
#include "tests/app/sim_run_support.h"

using nlohmann::json;
using sim_test::RunSim;
using sim_test::ScratchFolder;
using sim_test::WriteContent;

TEST_CASE("--help prints every option and exits 0") {
  const auto result = RunSim({"--help"});
  CHECK(result.status == 0);
  for (const char* option : {"--store", "--seed", "--now", "--lang", "--screen", "--frames", "--input", "--dump-store", "--dump",
                             "--content", "--assets", "--set", "--help"}) {
    CAPTURE(option);
    CHECK(result.out.find(option) != std::string::npos);
  }
}

TEST_CASE("a bad option is a clear error with exit status 2") {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The value faults check that the whole text is read: "3x" and "640x" begin well and must still
  // fail, as must a time with text after its Z. The long seed has more digits than 64 bits can
  // hold, and February 30 has the right form but is no day.
  const Case cases[] = {
      {{"--frobnicate"}, "--frobnicate"},
      {{"stray"}, "stray"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "-1"}, "--frames"},
      {{"--frames", "ten"}, "--frames"},
      {{"--frames", "3x"}, "--frames"},
      {{"--seed", "abc"}, "--seed"},
      {{"--seed", "-5"}, "--seed"},
      {{"--seed", "99999999999999999999999"}, "--seed"},
      {{"--lang", "fr"}, "en or ja"},
      {{"--lang=EN"}, "en or ja"},
      {{"--screen", "640"}, "--screen"},
      {{"--screen", "0x1136"}, "--screen"},
      {{"--screen", "640x"}, "--screen"},
      {{"--screen", "wide"}, "--screen"},
      {{"--store="}, "--store"},
      {{"--dump"}, "--dump needs a value"},
      {{"--dump-store=yes"}, "--dump-store takes no value"},
      {{"--now", "2026-12-24"}, "--now"},
      {{"--now", "2026-02-30T10:00:00Z"}, "--now"},
      {{"--now", "2026-12-24T18:00:00+09:00"}, "--now"},
      {{"--now", "2026-12-24T18:00:00Zjunk"}, "--now"},
  };
  for (const Case& c : cases) {
    // Reads the first argument, so a row with an empty list must not be added.
    CAPTURE(c.args.front());
    const auto result = RunSim(c.args);
    CHECK(result.status == 2);
    CHECK(result.out.empty());
    CHECK(result.err.find(c.message) != std::string::npos);
  }
}

TEST_CASE("missing or broken content stops the run with exit status 2") {
  struct Case {
    const char* fault;
    const char* buildList;  // null: no file
    const char* game;       // null: no file
    const char* message;
  };
  const Case cases[] = {
      {"no build list", nullptr, R"json({"objects": []})json", "build_list.json"},
      {"broken build list", "{", R"json({"objects": []})json", "build_list.json"},
      {"no Game scene", R"json({"scenes": ["Game"]})json", nullptr, "Game.json"},
      {"broken Game scene", R"json({"scenes": ["Game"]})json", R"json({"objects": [)json", "Game.json"},
  };
  for (const Case& c : cases) {
    CAPTURE(c.fault);
    // A new folder for each row: the first two rows write Game.json, and in a shared folder it
    // would still be there for the row that needs it missing.
    ScratchFolder folder;
    std::filesystem::create_directories(folder / "content/scenes");
    if (c.buildList) folder.Write("content/scenes/build_list.json", c.buildList);
    if (c.game) folder.Write("content/scenes/Game.json", c.game);
    // The store dump is asked for so that the empty out below means something: a run that went on
    // past the fault would print a document.
    const auto result = RunSim({"--content", folder / "content", "--frames", "1", "--dump-store"});
    CHECK(result.status == 2);
    CHECK(result.out.empty());
    CHECK(result.err.find(c.message) != std::string::npos);
  }
  const auto missingFolder = RunSim({"--content", "/nonexistent/harborlight/content"});
  CHECK(missingFolder.status == 2);
  CHECK(missingFolder.err.find("/nonexistent/harborlight/content") != std::string::npos);
  const auto missingAssets = RunSim({"--assets", "/nonexistent/harborlight/assets"});
  CHECK(missingAssets.status == 2);
  CHECK(missingAssets.err.find("/nonexistent/harborlight/assets") != std::string::npos);
}

TEST_CASE("the game's developer log lines show only with --verbose") {
  // The start-up's services log what they do, for developers only.
  const auto quiet = RunSim({"--frames", "2"});
  const auto verbose = RunSim({"--frames", "2", "--verbose"});
  CHECK(quiet.status == 0);
  CHECK(verbose.status == 0);
  for (const char* line : {"Game analytics: initialize", "Attribution: no API key set"}) {
    CAPTURE(line);
    // The two checks belong together: finding the line in the verbose run proves that the game
    // still logs this wording, so its absence here is not due to a changed text.
    CHECK(quiet.err.find(line) == std::string::npos);
    CHECK(verbose.err.find(line) != std::string::npos);
  }
  CHECK(quiet.err.empty());
  // --verbose is a plain switch, and giving it a value is refused, as for --dump-store.
  CHECK(RunSim({"--frames", "2", "--verbose=1"}).status == 2);
}

TEST_CASE("a fresh store file is created and the start-up's keys are dumped with their kinds") {
  ScratchFolder folder;
  const std::string store = folder / "save.db";
  const auto result = RunSim({"--store", store, "--frames", "2", "--dump-store"});
  REQUIRE(result.status == 0);
  CHECK(std::filesystem::exists(store));
  const auto documents = result.Documents();
  // REQUIRE ends the test on failure, so documents[0] is not read from an empty list.
  REQUIRE(documents.size() == 1);
  const json& dump = documents[0];
  REQUIRE(dump.is_object());
  CHECK(dump["Chara_0_Unlocked"] == json({{"kind", "int"}, {"value", 1}}));
  for (const auto& [key, entry] : dump.items()) {
    CAPTURE(key);
    REQUIRE(entry.contains("kind"));
    const std::string kind = entry["kind"];
    // The inner parentheses make this one bool, since doctest cannot take an expression with ||
    // apart.
    CHECK((kind == "int" || kind == "float" || kind == "string"));
    // Compares two bools, so it fails both ways: for an int written in quotes and for a string
    // entry whose value is not a JSON string.
    CHECK(entry["value"].is_string() == (kind == "string"));
  }
}

TEST_CASE("the runner plays on the store it is given and leaves its writes there") {
  ScratchFolder folder;
  const std::string store = folder / "save.db";
  // The backend is set for the whole test program, not for one object. It goes back to null before
  // the runner opens the same file, and again at the end, so later tests do not go on using this
  // folder's store.
  hl::SaveStore::UseBackend(hl::OpenSqliteStore(store));
  hl::SaveStore::SetInt("Coins", 77);
  hl::SaveStore::SetString("Note", "kept");
  hl::SaveStore::UseBackend(nullptr);

  const auto result = RunSim({"--store", store, "--frames", "1", "--dump-store"});
  REQUIRE(result.status == 0);
  const auto documents = result.Documents();
  REQUIRE(documents.size() == 1);
  CHECK(documents[0]["Coins"] == json({{"kind", "int"}, {"value", 77}}));
  CHECK(documents[0]["Note"] == json({{"kind", "string"}, {"value", "kept"}}));

  // The dump above is the runner's own account; this reads the file after the run. The test never
  // set Chara_0_Unlocked, so the 1 was written by the runner, and Coins still at 77 shows that the
  // earlier content was kept.
  hl::SaveStore::UseBackend(hl::OpenSqliteStore(store));
  CHECK(hl::SaveStore::GetInt("Chara_0_Unlocked") == 1);
  CHECK(hl::SaveStore::GetInt("Coins") == 77);
  hl::SaveStore::UseBackend(nullptr);
}

TEST_CASE("dumps come in the order asked: the persistent root, the store, objects of the scene") {
  // A scene of its own: the real one's layout changes as the island grows.
  ScratchFolder folder;
  const std::string content = WriteContent(folder, R"json({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "AudioListener"}]},
    {"name": "Ground", "components": [{"type": "BoxCollider", "fields": {"center": [0, -0.5, 0]}}]}
  ]})json");
  // The store dump stands between object dumps, so a runner that grouped its output by kind would
  // fail. Documents 0 to 3 are MainManager, the store, Main Camera and Ground.
  const auto result = RunSim({"--content", content, "--frames", "1", "--dump", "MainManager", "--dump-store", "--dump",
                              "Main Camera", "--dump", "Ground"});
  REQUIRE(result.status == 0);
  const auto documents = result.Documents();
  REQUIRE(documents.size() == 4);

  // MainManager is not in the scene written above, so it comes from the start-up. Its children are
  // listed by name, and their order counts in the comparison.
  const json& root = documents[0];
  CHECK(root["path"] == "MainManager");
  CHECK(root["children"] == json::array({"SceneNavigator", "AudioManager", "AnalyticController"}));
  REQUIRE(root["components"].size() == 1);
  CHECK(root["components"][0]["type"] == "MainManager");

  CHECK(documents[1].contains("Chara_0_Unlocked"));

  const json& camera = documents[2];
  CHECK(camera["name"] == "Main Camera");
  CHECK(camera["tag"] == "MainCamera");
  REQUIRE(camera["components"].size() == 1);
  CHECK(camera["components"][0]["type"] == "AudioListener");

  const json& ground = documents[3];
  REQUIRE(ground["components"].size() == 1);
  CHECK(ground["components"][0]["type"] == "BoxCollider");
  // Exact comparison works because -0.5 has an exact float form and nlohmann treats 0 and 0.0 as
  // equal.
  CHECK(ground["components"][0]["fields"]["center"] == json::array({0, -0.5, 0}));
}

TEST_CASE("--content runs the Game scene of another folder; a missing dump object is exit status 1") {
  ScratchFolder folder;
  const std::string content = WriteContent(folder, R"json({"objects": [
    {"name": "Marker", "layer": 5, "transform": {"position": [1, 2, 3]}, "children": [{"name": "Off", "active": false}]}
  ]})json");
  // A slash leads from parent to child. Off is inactive, which must not hide it from the dump.
  const auto result = RunSim({"--content", content, "--dump", "Marker/Off", "--dump", "Marker", "--dump", "Main Camera"});
  CHECK(result.status == 1);
  CHECK(result.err.find("Main Camera") != std::string::npos);
  const auto documents = result.Documents();
  // The missing object keeps its place as null, so documents still match the --dump options by
  // position.
  REQUIRE(documents.size() == 3);
  CHECK(documents[0]["active"] == false);
  CHECK(documents[1]["layer"] == 5);
  CHECK(documents[1]["transform"]["position"] == json::array({1, 2, 3}));
  CHECK(documents[2].is_null());
}

TEST_CASE("an input script is played into the frames; an unreadable or invalid one is exit status 2") {
  ScratchFolder folder;
  const std::string good = folder.Write("tap.txt", "# a tap, then a drag\n2 down 320 400\n3 up 320 400\ndrag 4 100 100 300 100 5\n");
  const auto played = RunSim({"--frames", "12", "--input", good});
  CHECK(played.status == 0);
  CHECK(played.err.find("input") == std::string::npos);

  struct Case {
    const char* fault;
    // A string rather than a pointer, as the paths come from temporaries that are gone once the
    // table is built.
    std::string file;
    const char* message;
  };
  const Case cases[] = {
      {"missing file", folder / "absent.txt", "absent.txt"},
      {"unknown action", folder.Write("bad.txt", "1 down 1 1\n2 hover 5 5\n"), "line 2"},
      {"frames out of order", folder.Write("order.txt", "5 down 1 1\n2 up 1 1\n"), "line 2"},
      {"a device that never ends", "/dev/zero", "larger than 16 MB"},
  };
  for (const Case& c : cases) {
    CAPTURE(c.fault);
    const auto result = RunSim({"--frames", "3", "--input", c.file, "--dump-store"});
    CHECK(result.status == 2);
    CHECK(result.out.empty());
    CHECK(result.err.find(c.message) != std::string::npos);
  }
}
