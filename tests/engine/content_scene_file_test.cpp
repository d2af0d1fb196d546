/*
 * Writes small JSON scene files into a scratch content folder, loads them into a scene and checks
 * both the resulting objects and what was logged. The early cases cover well-formed files: object
 * properties, component fields, references and the moment of waking. The middle ones separate two
 * levels of failure: a fault inside an object is logged and counted while the rest loads, but a
 * file that can't be read or has no object list is refused whole. The last cases go through the
 * build list and the loader that finds scenes by name.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/content/object_path.h"
#include "engine/content/scene_file.h"
#include "engine/log/debug.h"
#include "tests/engine/content_support.h"

using content_test::ComponentAt;
using content_test::Near;
using content_test::Peer;
using content_test::Probe;
using content_test::ScratchContent;

TEST_CASE("a scene file makes its objects with names, tags, layers, activity, placement and children") {
  ScratchContent content;
  const std::string file = content.Write("scenes/Level.json", R"json({"objects": [
    {"name": "World", "tag": "Respawn", "layer": 8,
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "children": [
       {"name": "Hidden", "active": false, "children": [{"name": "Deep"}]},
       {"name": "Plain"}
     ]},
    {"name": "Second"}
  ]})json");
  hl::Scene scene;
  REQUIRE(hl::LoadSceneFile(scene, file));

  hl::GameObject* world = scene.Find("World");
  REQUIRE(world);
  CHECK(world->tag() == "Respawn");
  CHECK(world->layer() == 8);
  CHECK(Near(world->transform().localPosition(), {1, 2, 3}));
  CHECK(Near(world->transform().localEulerAngles(), {0, 90, 0}));
  CHECK(Near(world->transform().localScale(), {2, 2, 2}));
  // The order of children in the file is the order in the hierarchy, so they can be checked by
  // index.
  REQUIRE(world->transform().childCount() == 2);
  CHECK(world->transform().GetChild(0)->gameObject().name() == "Hidden");
  CHECK(world->transform().GetChild(1)->gameObject().name() == "Plain");

  hl::GameObject* plain = scene.Find("World/Plain");
  REQUIRE(plain);
  // From here the checks cover the defaults for keys the file leaves out: the tag "Untagged",
  // layer 0 and active.
  CHECK(plain->tag() == "Untagged");
  CHECK(plain->layer() == 0);
  CHECK(plain->activeInHierarchy());
  // With no transform of its own, Plain sits at its parent's origin. A zero offset stays zero
  // under the parent's rotation and scale, so its world position is the parent's (1, 2, 3).
  CHECK(Near(plain->transform().position(), {1, 2, 3}));

  // The path lookup has to reach objects below an inactive parent, which is where this one sits.
  hl::GameObject* deep = hl::FindObjectByPath(scene, "World/Hidden/Deep");
  REQUIRE(deep);
  // Deep's own flag stays on. It is inactive only through Hidden, so the two kinds of activity
  // must differ here.
  CHECK(deep->activeSelf());
  CHECK_FALSE(deep->activeInHierarchy());
  CHECK_FALSE(hl::FindObjectByPath(scene, "World/Hidden")->activeSelf());
  CHECK(scene.Find("Second"));
}

TEST_CASE("component fields of every kind load from the file") {
  ScratchContent content;
  const std::string file = content.Write("scenes/Level.json", R"json({"objects": [
    {"name": "Holder", "components": [{"type": "Probe", "fields": {
      "enabled": false, "flag": true, "count": 7, "speed": 2.5, "label": "hello",
      "size": [3, 4], "offset": [1, -2, 0.5], "tint": [0.5, 0.25, 1], "mood": 2,
      "target": "Other", "peer": "Other", "ints": [1, 2, 3], "floats": [0.5, 1.5],
      "names": ["a", "b"], "points": [[1, 0, 0], [0, 1, 0]], "targets": ["Other", null, "Holder"],
      "peers": ["Other", null]}}]},
    {"name": "Other", "components": [{"type": "Peer", "fields": {"value": 42}}]}
  ]})json");
  hl::Scene scene;
  hl::LogCapture log;
  int faults = 0;
  REQUIRE(hl::LoadSceneFile(scene, file, &faults));
  // A file whose fields are all valid must leave no log line and no fault, so a field that was
  // quietly rejected would show up here before the value checks.
  CHECK(log.entries().empty());
  CHECK(faults == 0);

  Probe* probe = ComponentAt<Probe>(scene, "Holder");
  REQUIRE(probe);
  hl::GameObject* other = scene.Find("Other");
  CHECK_FALSE(probe->enabled());
  CHECK(probe->flag);
  CHECK(probe->count == 7);
  // 2.5 and the other fractions in this file are exact in binary, so plain equality works without
  // a tolerance.
  CHECK(probe->speed == 2.5f);
  CHECK(probe->label == "hello");
  CHECK(probe->size == hl::Vec2{3, 4});
  CHECK(probe->offset == hl::Vec3{1, -2, 0.5f});
  // The file gives three numbers for the colour, and the missing alpha is filled in as 1.
  CHECK(probe->tint == hl::Color{0.5f, 0.25f, 1.f, 1.f});
  // An enum is stored as its number: 2 in the file gives Angry, whose value is 2, although it is
  // the second name in the list.
  CHECK(probe->mood == content_test::Mood::Angry);
  CHECK(probe->target == other);
  // The same text "Other" serves both kinds of reference. An object handle takes the object
  // itself, while a component handle takes the matching component on it.
  CHECK(probe->peer == other->GetComponent<Peer>());
  CHECK(probe->ints == std::vector<int>{1, 2, 3});
  CHECK(probe->floats == std::vector<float>{0.5f, 1.5f});
  CHECK(probe->names == std::vector<std::string>{"a", "b"});
  CHECK(probe->points == std::vector<hl::Vec3>{{1, 0, 0}, {0, 1, 0}});
  REQUIRE(probe->targets.size() == 3);
  CHECK(probe->targets[0] == other);
  // A null in a list is a valid empty entry, not a fault. It keeps its slot, so "Holder" stays at
  // index 2.
  CHECK_FALSE(probe->targets[1]);
  CHECK(probe->targets[2] == &probe->gameObject());
  REQUIRE(probe->peers.size() == 2);
  CHECK(probe->peers[0] == other->GetComponent<Peer>());
  CHECK_FALSE(probe->peers[1]);
}

TEST_CASE("references find objects by file-local id, by path in the file and by path in the scene") {
  ScratchContent content;
  hl::Scene scene;
  // These two objects exist before the load and appear nowhere in the file, so
  // "Persistent/Service" can only be found by looking in the scene.
  hl::GameObject* root = scene.CreateGameObject("Persistent");
  scene.CreateGameObject("Service", &root->transform());
  const std::string file = content.Write("scenes/Level.json", R"json({"objects": [
    {"name": "ById", "components": [{"type": "Probe", "fields": {"target": "#far"}}]},
    {"name": "ByPath", "components": [{"type": "Probe", "fields": {"target": "Group/Twin"}}]},
    {"name": "BySceneObject", "components": [{"type": "Probe", "fields": {"target": "Persistent/Service"}}]},
    {"name": "Group", "children": [{"name": "Twin", "id": "far"}, {"name": "Twin"}]}
  ]})json");
  REQUIRE(hl::LoadSceneFile(scene, file));

  // Both children are named "Twin" and the first carries the id "far". The id and the path must
  // therefore lead to the same object, which also pins down that a duplicate name resolves to the
  // first match.
  hl::GameObject* firstTwin = &scene.Find("Group")->transform().GetChild(0)->gameObject();
  CHECK(ComponentAt<Probe>(scene, "ById")->target == firstTwin);
  CHECK(ComponentAt<Probe>(scene, "ByPath")->target == firstTwin);
  CHECK(ComponentAt<Probe>(scene, "BySceneObject")->target == scene.Find("Persistent/Service"));
}

TEST_CASE("objects wake only after the whole file exists with its fields set") {
  ScratchContent content;
  // Early comes first but refers to Late, which is further down. If objects woke as they were
  // created, Early's Awake would find no target and would record -1 for the peer's value.
  const std::string file = content.Write("scenes/Level.json", R"json({"objects": [
    {"name": "Early", "components": [{"type": "Probe", "fields": {"count": 3, "target": "Late", "peer": "Late"}}]},
    {"name": "Late", "components": [{"type": "Peer", "fields": {"value": 9}}]}
  ]})json");
  hl::Scene scene;
  REQUIRE(hl::LoadSceneFile(scene, file));
  Probe* probe = ComponentAt<Probe>(scene, "Early");
  REQUIRE(probe);
  CHECK(probe->awakeCalls == 1);
  // The values recorded during Awake are checked rather than the current fields, because the
  // current ones would look right even if they had been set too late.
  CHECK(probe->countAtAwake == 3);
  CHECK(probe->targetAtAwake == "Late");
  CHECK(probe->peerValueAtAwake == 9);
}

TEST_CASE("a fault inside a scene file is an error naming the file and the object, counted, and the rest loads") {
  struct Case {
    // A label for the failure output only; it isn't compared with anything.
    const char* fault;
    // One whole object as JSON with a single fault in it. It must be named "Bad", because the log
    // check looks for that name.
    const char* object;
    // Text the log line must contain to point at the cause: a key, a type name, a reference or a
    // list index.
    const char* message;
  };
  // Each entry must hold exactly one fault, since the loop expects a count of 1 and a single log
  // line. Some refer to "Good", which exists but has no components, so a Peer reference to it
  // finds the object and still fails. In the last list case the null at index 0 is fine, and the
  // fault is reported as "item 1".
  const Case cases[] = {
      {"unknown component type", R"json({"name": "Bad", "components": [{"type": "NoSuchThing"}]})json", "NoSuchThing"},
      {"bad field value", R"json({"name": "Bad", "components": [{"type": "Probe", "fields": {"count": "many"}}]})json",
       "count"},
      {"fractional whole number", R"json({"name": "Bad", "components": [{"type": "Probe", "fields": {"count": 1.5}}]})json",
       "count"},
      {"short vector", R"json({"name": "Bad", "components": [{"type": "Probe", "fields": {"offset": [1, 2]}}]})json",
       "offset"},
      {"unknown field", R"json({"name": "Bad", "components": [{"type": "Probe", "fields": {"speeed": 1}}]})json",
       "speeed"},
      {"missing reference", R"json({"name": "Bad", "components": [{"type": "Probe", "fields": {"target": "Nowhere"}}]})json",
       "Nowhere"},
      {"missing id", R"json({"name": "Bad", "components": [{"type": "Probe", "fields": {"target": "#ghost"}}]})json",
       "ghost"},
      {"missing reference in a list",
       R"json({"name": "Bad", "components": [{"type": "Probe", "fields": {"targets": ["Good", "Nowhere"]}}]})json",
       "Nowhere"},
      {"reference to an object without the component",
       R"json({"name": "Bad", "components": [{"type": "Probe", "fields": {"peer": "Good"}}]})json", "\"peer\""},
      {"list reference to an object without the component",
       R"json({"name": "Bad", "components": [{"type": "Probe", "fields": {"peers": [null, "Good"]}}]})json",
       "item 1"},
      {"bad transform", R"json({"name": "Bad", "transform": {"position": "up"}})json", "position"},
      {"component without a type", R"json({"name": "Bad", "components": [{"fields": {}}]})json", "type"},
      {"unknown object key", R"json({"name": "Bad", "colour": "red"})json", "colour"},
  };
  for (const Case& c : cases) {
    CAPTURE(c.fault);
    ScratchContent content;
    // "Good" is placed after the faulty object, so finding it shows that loading went on past the
    // fault.
    const std::string file = content.Write("scenes/Level.json", std::string(R"json({"objects": [)json") + c.object +
                                                                    R"json(, {"name": "Good"}]})json");
    hl::Scene scene;
    hl::LogCapture log;
    int faults = 0;
    REQUIRE(hl::LoadSceneFile(scene, file, &faults));
    // The returned count and the number of log lines must agree, and a load with faults still
    // returns true. A caller that needs a clean file has to look at the count.
    CHECK(faults == 1);
    REQUIRE(log.entries().size() == 1);
    CHECK(log.entries().front().level == hl::LogLevel::Error);
    const std::string& line = log.entries().front().message;
    CHECK(line.find(file) != std::string::npos);
    CHECK(line.find("\"Bad\"") != std::string::npos);
    CHECK(line.find(c.message) != std::string::npos);
    // The faulty object itself is kept as well; only the part that failed is dropped.
    CHECK(scene.Find("Bad"));
    CHECK(scene.Find("Good"));
  }
}

TEST_CASE("a bad value keeps the field's own value and the other fields still load") {
  ScratchContent content;
  // Three separate faults here: the text for "count", the text inside "ints" and the unknown name
  // in "targets". They account for the three log lines expected at the end.
  const std::string file = content.Write("scenes/Level.json", R"json({"objects": [
    {"name": "Holder", "components": [{"type": "Probe", "fields": {
      "count": "many", "speed": 4, "ints": [1, "two"], "targets": ["Holder", "Nowhere"]}}]}
  ]})json");
  hl::Scene scene;
  hl::LogCapture log;
  REQUIRE(hl::LoadSceneFile(scene, file));
  Probe* probe = ComponentAt<Probe>(scene, "Holder");
  REQUIRE(probe);
  CHECK(probe->count == 0);
  CHECK(probe->speed == 4.f);
  // One bad item rejects the whole list of plain values, so the valid 1 isn't kept either. Lists
  // of references behave differently, as the next checks show.
  CHECK(probe->ints.empty());
  // A list keeps its length; the entry that found nothing stays empty.
  REQUIRE(probe->targets.size() == 2);
  CHECK(probe->targets[0] == &probe->gameObject());
  CHECK_FALSE(probe->targets[1]);
  CHECK(log.entries().size() == 3);
}

TEST_CASE("a missing or malformed scene file is refused with a message naming it") {
  struct Case {
    const char* fault;
    const char* text;  // null: no file at all
    // Text the log line must contain besides the file's path.
    const char* message;
  };
  const Case cases[] = {
      {"missing", nullptr, "cannot be read"},
      {"broken JSON", "{\"objects\": [ {\"name\": \"A\" ", "line"},
      {"no object list", "{\"things\": []}", "objects"},
      {"a list at the top", "[]", "objects"},
  };
  for (const Case& c : cases) {
    CAPTURE(c.fault);
    ScratchContent content;
    // With no text the path is only put together, in the same form Write returns, so the log check
    // on the path works for both kinds of case.
    const std::string file =
        c.text ? content.Write("scenes/Level.json", c.text) : content.root() + "/scenes/Level.json";
    hl::Scene scene;
    hl::LogCapture log;
    CHECK_FALSE(hl::LoadSceneFile(scene, file));
    // A refused file must leave the scene as it was, with no objects from a partial load.
    CHECK(scene.objects().empty());
    REQUIRE(log.entries().size() == 1);
    CHECK(log.entries().front().level == hl::LogLevel::Error);
    CHECK(log.Contains(file));
    CHECK(log.Contains(c.message));
  }
}

TEST_CASE("the content scene loader loads scenes by name and the build list gives their indices") {
  ScratchContent content;
  // The position in this list is the scene's index: "Game" is 0 and "Extra" is 1.
  content.Write("scenes/build_list.json", R"json({"scenes": ["Game", "Extra"]})json");
  content.Write("scenes/Game.json", R"json({"objects": [{"name": "FromGame"}]})json");
  content.Write("scenes/Extra.json", R"json({"objects": [{"name": "FromExtra"}]})json");
  CHECK(hl::SceneFileOf("Game") == content.root() + "/scenes/Game.json");

  const auto buildList = hl::LoadBuildList();
  REQUIRE(buildList);
  CHECK(*buildList == std::vector<std::string>{"Game", "Extra"});

  hl::Scene scene;
  scene.SetSceneLoader(hl::ContentSceneLoader());
  scene.SetBuildList(*buildList);
  std::vector<int> loaded;
  // Records the index announced for each load, so the order of loads can be compared at the end.
  scene.sceneLoaded.Add([&](const std::string&, int index) { loaded.push_back(index); });

  REQUIRE(scene.LoadSceneNow("Game"));
  CHECK(scene.Find("FromGame"));
  // This load is checked only after a Step, unlike LoadSceneNow, whose result is there as soon as
  // it returns.
  scene.LoadScene("Extra");
  scene.Step();
  // Loading another scene replaces the objects of the one before instead of adding to them.
  CHECK_FALSE(scene.Find("FromGame"));
  CHECK(scene.Find("FromExtra"));
  CHECK(loaded == std::vector<int>{0, 1});

  // The capture starts here so that it covers just the failing load.
  hl::LogCapture log;
  CHECK_FALSE(scene.LoadSceneNow("Absent"));
  CHECK(log.Contains(content.root() + "/scenes/Absent.json"));
}

TEST_CASE("a missing or malformed build list gives nothing, with a log line") {
  // In order: no file, an empty list, an entry that isn't a string, an array at the top level and
  // JSON that is cut off. The third shows that one bad entry rejects the whole list, not just that
  // entry.
  const char* const texts[] = {nullptr, "{\"scenes\": []}", "{\"scenes\": [\"Game\", 3]}", "[\"Game\"]", "{"};
  for (const char* text : texts) {
    CAPTURE(text ? text : "(no file)");
    ScratchContent content;
    if (text) content.Write("scenes/build_list.json", text);
    hl::LogCapture log;
    CHECK_FALSE(hl::LoadBuildList());
    CHECK(log.Contains("build_list.json"));
  }
}
