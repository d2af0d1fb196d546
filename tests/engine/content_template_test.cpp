/*
 * Covers templates: JSON objects loaded by resource path, cached, and copied into a scene by
 * Instantiate or by a "template" entry in a scene file. Most cases write the same coin template to
 * a scratch folder, load it and inspect the copies. The coin refers to its own child both by id
 * and by path, so the checks can show that references stay inside each copy and are set before it
 * wakes. The rest covers missing templates and one that contains itself.
 */
#include <doctest/doctest.h>

#include <string>

#include "engine/content/instantiate.h"
#include "engine/content/object_path.h"
#include "engine/content/resources.h"
#include "engine/content/scene_file.h"
#include "engine/log/debug.h"
#include "tests/engine/content_support.h"

using content_test::ComponentAt;
using content_test::Near;
using content_test::Peer;
using content_test::Probe;
using content_test::ScratchContent;

namespace {

// A coin-like template: a root with a probe aimed at its own child, which carries a peer.
constexpr const char* kCoin = R"json({
  "name": "Coin", "tag": "Coin", "transform": {"position": [0, 1, 0], "scale": [2, 2, 2]},
  "components": [{"type": "Probe", "fields": {"count": 5, "target": "#model", "peer": "Coin/Model"}}],
  "children": [{"name": "Model", "id": "model", "components": [{"type": "Peer", "fields": {"value": 3}}]}]
})json";

}  // namespace

TEST_CASE("a template loads once by resource path and is cached") {
  ScratchContent content;
  content.Write("Prefabs/Coin3D.json", kCoin);
  const hl::Template first = hl::Resources::Load("Prefabs/Coin3D");
  REQUIRE(first);
  CHECK(first.path() == "Prefabs/Coin3D");
  // The file now holds something else, so getting the same data back shows that the second load
  // came from the cache and not from disk.
  content.Write("Prefabs/Coin3D.json", "{}");
  CHECK(hl::Resources::Load("Prefabs/Coin3D").data() == first.data());

  // Only after clearing does the path lead to newly loaded data. `first` stays in use across the
  // clear for the comparison.
  hl::Resources::ClearCache();
  CHECK(hl::Resources::Load("Prefabs/Coin3D").data() != first.data());
}

TEST_CASE("a missing or malformed template is empty, with one log line per path") {
  ScratchContent content;
  // The first file is cut-off JSON. The second is valid JSON, but its top level is a list where an
  // object is needed.
  content.Write("Prefabs/Broken.json", "{\"name\": ");
  content.Write("Prefabs/List.json", "[1, 2]");
  for (const char* path : {"Prefabs/Missing", "Prefabs/Broken", "Prefabs/List"}) {
    CAPTURE(path);
    hl::LogCapture log;
    CHECK_FALSE(hl::Resources::Load(path));
    // The failure is remembered as well: this second try is empty again but adds no log line, so
    // something that asks every frame won't flood the log.
    CHECK_FALSE(hl::Resources::Load(path));
    REQUIRE(log.entries().size() == 1);
    CHECK(log.Contains(path));
    // The line names both the resource path the caller used and the file it stands for.
    CHECK(log.Contains(hl::Resources::FileOf(path)));
  }
}

TEST_CASE("Instantiate copies a template into the scene; each copy refers to its own parts") {
  ScratchContent content;
  content.Write("Prefabs/Coin3D.json", kCoin);
  hl::Scene scene;
  const hl::Template coin = hl::Resources::Load("Prefabs/Coin3D");
  hl::GameObject* a = hl::Instantiate(coin);
  hl::GameObject* b = hl::Instantiate(coin);
  REQUIRE(a);
  REQUIRE(b);
  CHECK(a != b);
  for (hl::GameObject* copy : {a, b}) {
    CHECK(copy->name() == "Coin");
    CHECK(copy->tag() == "Coin");
    CHECK(Near(copy->transform().position(), {0, 1, 0}));
    Probe* probe = copy->GetComponent<Probe>();
    REQUIRE(probe);
    // Both copies are named "Coin", so looking up "Coin/Model" across the whole scene could give b
    // the child of a. Comparing with this copy's own child rules that out for the id and the path
    // reference alike.
    hl::GameObject* model = &copy->transform().GetChild(0)->gameObject();
    CHECK(probe->count == 5);
    CHECK(probe->target == model);
    CHECK(probe->peer == model->GetComponent<Peer>());
    // It woke once, after the whole copy existed with its fields.
    CHECK(probe->awakeCalls == 1);
    CHECK(probe->targetAtAwake == "Model");
    CHECK(probe->peerValueAtAwake == 3);
  }
  // Changing one copy must reach neither the other copy nor the template, so the third copy made
  // below still starts at 5.
  a->GetComponent<Probe>()->count = 99;
  CHECK(b->GetComponent<Probe>()->count == 5);
  CHECK(hl::Instantiate(coin)->GetComponent<Probe>()->count == 5);
}

TEST_CASE("Instantiate places the copy under a parent, or at a world position and rotation") {
  ScratchContent content;
  content.Write("Prefabs/Coin3D.json", kCoin);
  hl::Scene scene;
  const hl::Template coin = hl::Resources::Load("Prefabs/Coin3D");
  hl::GameObject* holder = scene.CreateGameObject("Holder");
  holder->transform().SetPosition({10, 0, 0});

  hl::GameObject* underParent = hl::Instantiate(coin, &holder->transform());
  REQUIRE(underParent);
  CHECK(underParent->transform().parent() == &holder->transform());
  // Given just a parent, the template's position is kept as a local one: (0, 1, 0) under a holder
  // at (10, 0, 0) ends up at (10, 1, 0) in the world.
  CHECK(Near(underParent->transform().localPosition(), {0, 1, 0}));
  CHECK(Near(underParent->transform().position(), {10, 1, 0}));

  const hl::Quat turned = hl::QuatFromEuler({0, 90, 0});
  // The position and rotation here are in world space even though a parent is given. The copy must
  // end at (3, 4, 5), not at (13, 4, 5) as it would if the holder's position were added.
  hl::GameObject* placed = hl::Instantiate(coin, {3, 4, 5}, turned, &holder->transform());
  REQUIRE(placed);
  CHECK(placed->transform().parent() == &holder->transform());
  CHECK(Near(placed->transform().position(), {3, 4, 5}));
  CHECK(Near(placed->transform().eulerAngles(), {0, 90, 0}));

  hl::GameObject* atRoot = hl::Instantiate(coin, {-1, 0, 2}, hl::Quat{1, 0, 0, 0});
  REQUIRE(atRoot);
  CHECK(atRoot->transform().parent() == nullptr);
  // The position passed in replaces the template's own (0, 1, 0) instead of being added to it.
  CHECK(Near(atRoot->transform().position(), {-1, 0, 2}));
}

TEST_CASE("a copy under an inactive parent waits to wake until the parent turns on") {
  ScratchContent content;
  content.Write("Prefabs/Coin3D.json", kCoin);
  hl::Scene scene;
  hl::GameObject* holder = scene.CreateGameObject("Holder");
  // The parent has to be off before the copy is made, or the copy would wake straight away.
  holder->SetActive(false);
  hl::GameObject* copy = hl::Instantiate(hl::Resources::Load("Prefabs/Coin3D"), &holder->transform());
  REQUIRE(copy);
  Probe* probe = copy->GetComponent<Probe>();
  CHECK(probe->awakeCalls == 0);
  holder->SetActive(true);
  CHECK(probe->awakeCalls == 1);
  // The references were set while the copy was still asleep, so the late Awake finds its target.
  CHECK(probe->targetAtAwake == "Model");
}

TEST_CASE("Instantiate of an empty template makes nothing and says so") {
  ScratchContent content;
  hl::Scene scene;
  // Loading the missing template logs a line of its own. `log` is created after that, so it counts
  // only the two Instantiate calls.
  hl::LogCapture quiet;
  const hl::Template missing = hl::Resources::Load("Prefabs/Nothing");
  hl::LogCapture log;
  CHECK(hl::Instantiate(missing) == nullptr);
  CHECK(hl::Instantiate(missing, {1, 2, 3}, hl::Quat{1, 0, 0, 0}) == nullptr);
  CHECK(log.entries().size() == 2);
  CHECK(scene.objects().empty());
}

TEST_CASE("a scene file places templates and overrides their name, placement and fields") {
  ScratchContent content;
  content.Write("Prefabs/Coin3D.json", kCoin);
  const std::string file = content.Write("scenes/Level.json", R"json({"objects": [
    {"template": "Prefabs/Coin3D"},
    {"template": "Prefabs/Coin3D", "name": "BigCoin", "active": false,
     "transform": {"position": [7, 0, 0]},
     "components": [{"type": "Probe", "fields": {"count": 50}}, {"type": "Peer", "fields": {"value": 8}}],
     "children": [{"name": "Glow"}]},
    {"name": "Watcher", "components": [{"type": "Probe", "fields": {"target": "BigCoin/Model", "peer": "BigCoin"}}]}
  ]})json");
  hl::Scene scene;
  hl::LogCapture log;
  REQUIRE(hl::LoadSceneFile(scene, file));
  // Overriding template values, and adding a component the template lacks, must count as normal
  // use and log nothing.
  CHECK(log.entries().empty());

  Probe* plain = ComponentAt<Probe>(scene, "Coin");
  REQUIRE(plain);
  CHECK(plain->count == 5);

  // BigCoin is switched off in the file, and the path lookup has to find it all the same.
  hl::GameObject* big = hl::FindObjectByPath(scene, "BigCoin");
  REQUIRE(big);
  CHECK_FALSE(big->activeSelf());
  CHECK(Near(big->transform().localPosition(), {7, 0, 0}));
  // The override gives only a position, so the scale of 2 still comes from the template.
  CHECK(Near(big->transform().localScale(), {2, 2, 2}));
  // The Probe entry changes the one the template already has instead of adding a second. The
  // template's root has no Peer, so that entry adds one.
  CHECK(big->GetComponents<Probe>().size() == 1);
  CHECK(big->GetComponent<Probe>()->count == 50);
  // The entry sets only "count"; the target still comes from the template and points into this
  // copy.
  CHECK(big->GetComponent<Probe>()->target == hl::FindObjectByPath(scene, "BigCoin/Model"));
  CHECK(big->GetComponent<Peer>()->value == 8);
  CHECK(hl::FindObjectByPath(scene, "BigCoin/Glow"));

  Probe* watcher = ComponentAt<Probe>(scene, "Watcher");
  // Objects outside the copy reach it by its overriding name, including the child that came from
  // the template.
  CHECK(watcher->target == hl::FindObjectByPath(scene, "BigCoin/Model"));
  CHECK(watcher->peer == big->GetComponent<Peer>());
}

TEST_CASE("a template that places itself is stopped with a log line") {
  ScratchContent content;
  // Each copy places another of itself as its child, so without a depth limit this would never
  // end.
  content.Write("Prefabs/Loop.json", R"json({"name": "Loop", "children": [{"template": "Prefabs/Loop"}]})json");
  hl::Scene scene;
  hl::LogCapture log;
  hl::GameObject* copy = hl::Instantiate(hl::Resources::Load("Prefabs/Loop"));
  // Hitting the limit isn't a failure of the whole call: the outer copy is still returned, with
  // the nesting cut short.
  REQUIRE(copy);
  CHECK(log.Contains("nest too deep"));
  // Each level adds one object, so this bounds the depth. 40 is a loose ceiling, not the exact
  // limit.
  CHECK(scene.objects().size() < 40);
}
