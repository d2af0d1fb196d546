/*
 * Feeds the runner faulty content and checks that it ends with status 2 and an err text that leads
 * to the fault. The first test builds a small scene for each fault, which must be refused with
 * nothing on out. The other two copy the whole shipped content folder and then spoil one file in
 * it, so that the rest of the game stays as it is. The broken story script is reported as content
 * loaded during the run, the lost bot marker at its start.
 */
#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/sim_run_support.h"

using sim_test::RunSim;
using sim_test::ScratchFolder;
using sim_test::WriteContent;

TEST_CASE("a fault in the scene's content is a clear error naming file, object and field, and exit status 2") {
  struct Case {
    const char* fault;
    std::string objects;  // the Game scene's object list
    const char* object;
    // Not a field in every row: where no field is at fault, it is other text the message must
    // hold, such as "nest deeper". Escaped quotes mean that the name must be quoted in the message
    // too.
    const char* field;
  };
  // Three thousand objects, each the only child of the one before, closed by as many "]}". The
  // brackets balance, so it is the depth that must be refused, not broken JSON.
  std::string deep;
  for (int i = 0; i < 3000; ++i) deep += R"json({"name": "d", "children": [)json";
  for (int i = 0; i < 3000; ++i) deep += "]}";
  // 1e39 fits a double but is above the largest float, about 3.4e38. The button row holds two
  // objects, which works because the text is pasted between the list's brackets.
  const Case cases[] = {
      {"unknown component type", R"json({"name": "Hull", "components": [{"type": "Sail"}]})json", "\"Hull\"", "Sail"},
      {"unknown field",
       R"json({"name": "Hull", "components": [{"type": "BoxCollider", "fields": {"centre": [0, 0, 0]}}]})json",
       "\"Hull\"", "\"centre\""},
      {"value of the wrong kind",
       R"json({"name": "Hull", "components": [{"type": "BoxCollider", "fields": {"isTrigger": "yes"}}]})json",
       "\"Hull\"", "\"isTrigger\""},
      {"reference to a missing object",
       R"json({"name": "Manager", "components": [{"type": "GameManager", "fields": {"water": "Nowhere"}}]})json",
       "\"Manager\"", "\"water\""},
      {"button message no handler takes",
       R"json({"name": "Loading", "components": [{"type": "LoadingManager"}]},
              {"name": "Skip", "components": [{"type": "UiButton",
                "fields": {"messageTarget": "Loading", "message": "OnButtonSkipClick"}}]})json",
       "\"Skip\"", "\"OnButtonSkipClick\""},
      {"empty name", R"json({"name": ""})json", "top level", "\"name\""},
      {"layer out of range", R"json({"name": "Hull", "layer": 40})json", "\"Hull\"", "\"layer\""},
      {"number beyond a float", R"json({"name": "Hull", "transform": {"position": [0, 1e39, 0]}})json", "\"Hull\"",
       "\"position\""},
      {"nesting thousands deep", deep, "\"d/d/d", "nest deeper"},
      {"template placing itself", R"json({"name": "Hull", "children": [{"template": "Prefabs/Swarm"}]})json", "Swarm",
       "more than"},
      {"missing template", R"json({"name": "Hull", "children": [{"template": "Prefabs/Gone"}]})json", "Hull",
       "Prefabs/Gone"},
  };
  for (const Case& c : cases) {
    const std::string fault = c.fault;
    CAPTURE(fault);
    ScratchFolder folder;
    const std::string content = WriteContent(folder, R"json({"objects": [)json" + c.objects + "]}");
    // Each Swarm places three more, so the levels grow 3, 9, 27 and pass 59,000 at the tenth; only
    // a limit ends it. The file is written for every row, but one row places it.
    folder.Write("content/Prefabs/Swarm.json", R"json({"name": "Swarm", "children": [
      {"template": "Prefabs/Swarm"}, {"template": "Prefabs/Swarm"}, {"template": "Prefabs/Swarm"}]})json");
    const std::string store = folder / "save.db";
    const auto result = RunSim({"--content", content, "--store", store, "--frames", "1", "--dump-store"});
    CHECK(result.status == 2);
    CHECK(result.out.empty());
    CHECK(result.err.find(c.object) != std::string::npos);
    CHECK(result.err.find(c.field) != std::string::npos);
    // Holds for the template rows too: the scene is named even when the fault lies in what it
    // places.
    CHECK(result.err.find("Game.json") != std::string::npos);
  }
}

TEST_CASE("a damaged story script plays as empty pages, names its file, and the run ends with exit status 2") {
  ScratchFolder folder;
  std::filesystem::copy(std::string(HL_SOURCE_DIR) + "/content", folder / "content",
                        std::filesystem::copy_options::recursive);
  // Must come after the copy, which fails on a file that already exists.
  folder.Write("content/story/script.json", R"json({"Prologue": [)json");
  const auto result = RunSim({"--content", folder / "content", "--frames", "30", "--dump-store"});
  CHECK(result.status == 2);
  CHECK(result.err.find("script.json") != std::string::npos);
  CHECK(result.err.find("the content loaded during the run has") != std::string::npos);
}

TEST_CASE("a scene without one of the bot's markers stops --bot at the start, naming it, with exit status 2") {
  ScratchFolder folder;
  std::filesystem::copy(std::string(HL_SOURCE_DIR) + "/content", folder / "content",
                        std::filesystem::copy_options::recursive);
  std::string scene;
  {
    // The braces close the file before it is written again below. Reading by stream buffer keeps
    // the blanks, which the exact search needs.
    std::ifstream in(folder / "content/scenes/Game.json");
    scene.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string marker = R"json({"name": "Meadow", "transform": {"position": [0, 0, -10]}})json";
  const std::size_t at = scene.find(marker);
  // Stops here when the shipped scene no longer holds this exact text; replace would throw for
  // npos.
  REQUIRE(at != std::string::npos);
  scene.replace(at, marker.size(), R"json({"name": "Pasture"})json");
  folder.Write("content/scenes/Game.json", scene);
  const auto result = RunSim({"--content", folder / "content", "--bot", "--frames", "5"});
  CHECK(result.status == 2);
  CHECK(result.err.find("BotMarks/Meadow") != std::string::npos);
  // This marker was left alone, so the error must not list it with the lost one.
  CHECK(result.err.find("BotMarks/BridgeWest") == std::string::npos);
}
