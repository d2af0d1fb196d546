/*
 * Checks the JSON text that describes a live object or the save store, and the lookup of objects
 * by path. The object dump is compared field by field, and then its components are written into a
 * new scene file, to show that what was dumped loads back into the same state. The store is shared
 * static state, so its case replaces the backend before setting keys and deletes them at the end.
 */
#include <doctest/doctest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/object_path.h"
#include "engine/content/scene_file.h"
#include "engine/content/state_dump.h"
#include "engine/store/save_store.h"
#include "tests/engine/content_support.h"

using content_test::Peer;
using content_test::Probe;
using content_test::ScratchContent;
using Json = nlohmann::json;

namespace {

Json Parse(const std::string& text) {
  // The false turns off exceptions: bad text comes back as a discarded value, and the REQUIRE then
  // ends the test with a plain failure.
  Json json = Json::parse(text, nullptr, false);
  REQUIRE_FALSE(json.is_discarded());
  return json;
}

}  // namespace

TEST_CASE("an object's dump holds its name, flags, transform, children and every component's fields") {
  content_test::RegisterTestComponents();
  hl::Scene scene;
  hl::GameObject* parent = scene.CreateGameObject("Group");
  hl::GameObject* object = scene.CreateGameObject("Thing", &parent->transform());
  scene.CreateGameObject("Part", &object->transform());
  // The parent's x of 10 keeps the local and the world position apart: (1, 2, 3) against (11, 2,
  // 3).
  parent->transform().SetPosition({10, 0, 0});
  object->SetTag("Player");
  object->SetLayer(3);
  object->transform().SetLocalPosition({1, 2, 3});
  object->transform().SetLocalEulerAngles({0, 90, 0});
  Probe* probe = object->AddComponent<Probe>();
  // Widened to a double, this value would print as 0.10000000149011612, so the check on its text
  // can tell the two forms apart.
  probe->speed = 0.1f;
  probe->label = "x";
  probe->target = parent;
  probe->tint = {1, 0.5f, 0, 1};
  probe->mood = content_test::Mood::Angry;
  probe->targets = {object, nullptr};
  object->AddComponent<Peer>()->value = 6;

  const Json dump = Parse(hl::ObjectStateJson(*object));
  CHECK(dump["name"] == "Thing");
  CHECK(dump["path"] == "Group/Thing");
  CHECK(dump["tag"] == "Player");
  CHECK(dump["layer"] == 3);
  CHECK(dump["active"] == true);
  CHECK(dump["activeInHierarchy"] == true);
  CHECK(dump["transform"]["position"] == Json::array({1, 2, 3}));
  CHECK(dump["transform"]["rotation"] == Json::array({0, 90, 0}));
  CHECK(dump["transform"]["scale"] == Json::array({1, 1, 1}));
  CHECK(dump["transform"]["worldPosition"] == Json::array({11, 2, 3}));
  // Children appear by name only; their own state is not nested in the dump.
  CHECK(dump["children"] == Json::array({"Part"}));

  REQUIRE(dump["components"].size() == 2);
  const Json& first = dump["components"][0];
  CHECK(first["type"] == "Probe");
  const Json& fields = first["fields"];
  CHECK(fields["enabled"] == true);
  // Floats dump as their shortest decimal, not as the double nearest to them.
  CHECK(fields["speed"].dump() == "0.1");
  CHECK(fields["label"] == "x");
  // An enum is dumped as its number, not its name.
  CHECK(fields["mood"] == 2);
  // References are dumped as paths from the top of the scene, and an unset one as null.
  CHECK(fields["target"] == "Group");
  CHECK(fields["peer"].is_null());
  CHECK(fields["tint"] == Json::array({1, 0.5, 0, 1}));
  // An empty entry stays in its place as null, so the later items of a list keep their index.
  CHECK(fields["targets"] == Json::array({"Group/Thing", nullptr}));
  CHECK(dump["components"][1] == Json::parse(R"json({"type": "Peer", "fields": {"enabled": true, "value": 6}})json"));
}

TEST_CASE("dumped fields load back into the same state") {
  ScratchContent content;
  // Holder refers to Other, which comes after it in the file, so references can only be resolved
  // once the later objects exist. The label has letters outside ASCII, and several floats have no
  // exact binary form, which would show any loss on the way through the text.
  const std::string file = content.Write("scenes/Level.json", R"json({"objects": [
    {"name": "Holder", "components": [{"type": "Probe", "fields": {
      "flag": true, "count": -4, "speed": 0.3, "label": "Ünïcode ok", "size": [1.25, 2], "offset": [0.1, 0.2, 0.3],
      "tint": [0.2, 0.4, 0.6, 0.8], "mood": 2, "target": "Other", "peer": "Other", "ints": [5],
      "floats": [0.7], "names": ["n"], "points": [[0.5, 0.25, 0.125]], "targets": [null, "Other"]}}]},
    {"name": "Other", "components": [{"type": "Peer", "fields": {"value": 1}}]}
  ]})json");
  hl::Scene first;
  REQUIRE(hl::LoadSceneFile(first, file));
  const Json dumped = Parse(hl::ObjectStateJson(*first.Find("Holder")));

  // Only Holder's components are taken over. Other needs the same name and a Peer so that the
  // dumped references find their targets again, but its value does not matter, since only Holder
  // is compared.
  Json rebuilt = {{"objects", Json::array({{{"name", "Holder"}, {"components", dumped["components"]}},
                                            {{"name", "Other"}, {"components", Json::array({{{"type", "Peer"}}})}}})}};
  const std::string again = content.Write("scenes/Again.json", rebuilt.dump());
  hl::Scene second;
  REQUIRE(hl::LoadSceneFile(second, again));
  CHECK(Parse(hl::ObjectStateJson(*second.Find("Holder"))) == dumped);
}

TEST_CASE("the store dump lists every key, sorted, with its kind and value") {
  hl::SaveStore::UseBackend(nullptr);
  // The keys are set out of order, so the sorted output cannot just be the order of insertion.
  hl::SaveStore::SetString("Name", "Kyle");
  hl::SaveStore::SetInt("Coins", 150);
  hl::SaveStore::SetFloat("Volume", 0.7f);
  const std::string text = hl::StoreJson();
  const Json dump = Parse(text);
  CHECK(dump == Json::parse(R"json({
    "Coins": {"kind": "int", "value": 150},
    "Name": {"kind": "string", "value": "Kyle"},
    "Volume": {"kind": "float", "value": 0.7}})json"));
  // Comparing parsed objects ignores the order of keys, so the order is checked on the text
  // itself.
  CHECK(text.find("Coins") < text.find("Name"));
  CHECK(text.find("Name") < text.find("Volume"));

  hl::SaveStore::DeleteAll();
  // An empty store must give an empty object and not null.
  CHECK(Parse(hl::StoreJson()) == Json::object());
}

TEST_CASE("objects are found by path whether active or not") {
  hl::Scene scene;
  hl::GameObject* root = scene.CreateGameObject("Root");
  hl::GameObject* off = scene.CreateGameObject("Off", &root->transform());
  hl::GameObject* leaf = scene.CreateGameObject("Leaf", &off->transform());
  // This also makes Leaf inactive in the hierarchy, yet both must still be found.
  off->SetActive(false);
  CHECK(hl::FindObjectByPath(scene, "Root") == root);
  CHECK(hl::FindObjectByPath(scene, "Root/Off") == off);
  CHECK(hl::FindObjectByPath(scene, "Root/Off/Leaf") == leaf);
  // A path starts at the top level and names each step: neither a child's bare name nor a path
  // that leaves out a level will match.
  CHECK(hl::FindObjectByPath(scene, "Off") == nullptr);
  CHECK(hl::FindObjectByPath(scene, "Root/Leaf") == nullptr);
  CHECK(hl::FindObjectByPath(scene, "") == nullptr);
}
