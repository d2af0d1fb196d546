/*
 * Clones live objects with hl::Instantiate and compares each copy with its original. MakeEnemy
 * builds a small tree whose Probe points both into the tree and out of it, so the cases can tell
 * references that move to the clones from those that stay. The other cases cover placement,
 * inactive objects, a component type that is not registered, and a tree of great depth.
 */
#include <doctest/doctest.h>

#include "engine/content/instantiate.h"
#include "engine/log/debug.h"
#include "tests/engine/content_support.h"

using content_test::Near;
using content_test::Peer;
using content_test::Probe;
using content_test::Unlisted;

namespace {

// An enemy with a model child, aimed at a target outside itself.
struct Enemy {
  hl::GameObject* root;
  hl::GameObject* model;
  hl::GameObject* outsider;
};

Enemy MakeEnemy(hl::Scene& scene) {
  // Must come before any cloning, since a component of an unregistered type is left out of the
  // copy.
  content_test::RegisterTestComponents();
  Enemy e{};
  e.outsider = scene.CreateGameObject("Player");
  e.root = scene.CreateGameObject("Enemy");
  e.root->SetTag("Enemy");
  e.root->SetLayer(9);
  e.root->transform().SetPosition({5, 0, 0});
  e.model = scene.CreateGameObject("Model", &e.root->transform());
  // A local offset: with the root at x 5 the model stands at (5, 2, 0) in the world.
  e.model->transform().SetLocalPosition({0, 2, 0});
  Peer* peer = e.model->AddComponent<Peer>();
  peer->value = 4;
  Probe* probe = e.root->AddComponent<Probe>();
  probe->count = 12;
  probe->label = "grunt";
  probe->target = e.outsider;
  probe->peer = peer;
  // One entry for each kind of reference: a child, an object outside the tree, and the root
  // itself.
  probe->targets = {e.model, e.outsider, e.root};
  return e;
}

}  // namespace

TEST_CASE("cloning a live object copies its tree, its current field values and its placement") {
  hl::Scene scene;
  const Enemy e = MakeEnemy(scene);
  // Shows that the clone takes its values from the live object and not from how it was first set
  // up.
  e.root->GetComponent<Probe>()->count = 13;  // changed at run time, after creation

  hl::GameObject* copy = hl::Instantiate(e.root);
  REQUIRE(copy);
  CHECK(copy != e.root);
  CHECK(copy->name() == "Enemy");
  CHECK(copy->tag() == "Enemy");
  CHECK(copy->layer() == 9);
  CHECK(copy->transform().parent() == nullptr);
  CHECK(Near(copy->transform().position(), {5, 0, 0}));
  REQUIRE(copy->transform().childCount() == 1);
  hl::GameObject* model = &copy->transform().GetChild(0)->gameObject();
  CHECK(model != e.model);
  CHECK(Near(model->transform().position(), {5, 2, 0}));
  REQUIRE(model->GetComponent<Peer>());
  CHECK(model->GetComponent<Peer>()->value == 4);

  Probe* probe = copy->GetComponent<Probe>();
  REQUIRE(probe);
  CHECK(probe->count == 13);
  CHECK(probe->label == "grunt");
  CHECK(probe->awakeCalls == 1);
  // The fields are filled in before Awake runs, so Awake already sees 13 and not a default.
  CHECK(probe->countAtAwake == 13);
}

TEST_CASE("references inside a cloned tree point to the clones; references outside stay") {
  hl::Scene scene;
  const Enemy e = MakeEnemy(scene);
  hl::GameObject* copy = hl::Instantiate(e.root);
  REQUIRE(copy);
  Probe* probe = copy->GetComponent<Probe>();
  hl::GameObject* model = &copy->transform().GetChild(0)->gameObject();

  CHECK(probe->target == e.outsider);
  // References to components are moved to the clone's own component, just as references to objects
  // are.
  CHECK(probe->peer == model->GetComponent<Peer>());
  REQUIRE(probe->targets.size() == 3);
  CHECK(probe->targets[0] == model);
  CHECK(probe->targets[1] == e.outsider);
  CHECK(probe->targets[2] == copy);
  // The original is untouched.
  CHECK(e.root->GetComponent<Probe>()->peer == e.model->GetComponent<Peer>());
}

TEST_CASE("a clone under a parent keeps the original's local placement; a placed clone goes where it is told") {
  hl::Scene scene;
  const Enemy e = MakeEnemy(scene);
  hl::GameObject* holder = scene.CreateGameObject("Holder");
  holder->transform().SetPosition({0, 0, 10});

  hl::GameObject* child = hl::Instantiate(e.model, &holder->transform());
  REQUIRE(child);
  CHECK(child->transform().parent() == &holder->transform());
  // The local (0, 2, 0) is added to the holder's z of 10. The x of 5 from the old parent is gone,
  // because the world position is not kept.
  CHECK(Near(child->transform().position(), {0, 2, 10}));

  hl::GameObject* placed = hl::Instantiate(e.root, {1, 1, 1}, hl::QuatFromEuler({0, 180, 0}));
  REQUIRE(placed);
  CHECK(Near(placed->transform().position(), {1, 1, 1}));
  // The half turn about y leaves a child that sits on the y axis where it was, so its offset of 2
  // simply adds to the 1.
  CHECK(Near(placed->transform().GetChild(0)->position(), {1, 3, 1}));

  // Cloning an object into itself copies it as it was, once.
  hl::GameObject* nested = hl::Instantiate(e.root, &e.root->transform());
  REQUIRE(nested);
  // Only the model. If the copy walked the tree while adding to it, it would meet itself among the
  // root's children.
  CHECK(nested->transform().childCount() == 1);
  // The model and the new nested copy.
  CHECK(e.root->transform().childCount() == 2);
}

TEST_CASE("a clone of an inactive object stays inactive and does not wake") {
  hl::Scene scene;
  const Enemy e = MakeEnemy(scene);
  e.root->SetActive(false);
  hl::GameObject* copy = hl::Instantiate(e.root);
  REQUIRE(copy);
  CHECK_FALSE(copy->activeSelf());
  CHECK(copy->GetComponent<Probe>()->awakeCalls == 0);
  // Awake is put off until the first activation and then runs once.
  copy->SetActive(true);
  CHECK(copy->GetComponent<Probe>()->awakeCalls == 1);
}

TEST_CASE("a component of an unregistered type is left out of a clone, with a log line") {
  hl::Scene scene;
  const Enemy e = MakeEnemy(scene);
  // Placed on the child so that the log line has to give a path, Enemy/Model, and not just the
  // root's name.
  e.model->AddComponent<Unlisted>();
  hl::LogCapture log;
  hl::GameObject* copy = hl::Instantiate(e.root);
  REQUIRE(copy);
  hl::GameObject* model = &copy->transform().GetChild(0)->gameObject();
  CHECK(model->GetComponent<Unlisted>() == nullptr);
  CHECK(model->GetComponent<Peer>());
  REQUIRE(log.entries().size() == 1);
  CHECK(log.Contains("Unlisted"));
  CHECK(log.Contains("Enemy/Model"));

  // Cloning nothing gives nothing. The cast makes the argument a pointer to a live object, which
  // picks that overload.
  CHECK(hl::Instantiate(static_cast<hl::GameObject*>(nullptr)) == nullptr);
}

TEST_CASE("a live tree of any depth is copied whole, parents before children") {
  hl::Scene scene;
  hl::GameObject* root = scene.CreateGameObject("Link");
  hl::GameObject* tip = root;
  // Counting starts at 1 because the root is the first level, so the chain has 30000 levels. A
  // copy that recursed would need as many nested calls.
  for (int i = 1; i < 30000; ++i) tip = scene.CreateGameObject("Link", &tip->transform());
  scene.CreateGameObject("Side", &root->transform());
  const std::size_t before = scene.objects().size();
  hl::GameObject* copy = hl::Instantiate(root);
  REQUIRE(copy);
  // The chain and Side are 30001 objects, so 60002 must exist after the copy.
  CHECK(scene.objects().size() == 2 * before);
  REQUIRE(copy->transform().childCount() == 2);
  // The order of children is kept: Side was added second and stays second.
  CHECK(copy->transform().GetChild(1)->gameObject().name() == "Side");
  int depth = 1;
  for (hl::Transform* t = &copy->transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
  CHECK(depth == 30000);
}
