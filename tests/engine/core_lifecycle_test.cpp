/*
 * Checks when a Scene calls the hooks of its components, when destroyed objects go, what lookups
 * find and how Step moves the clock. Each hook of a Recorder appends "label.hook" to the vector
 * that gCalls points to, and a CallLog aims that pointer at its own vector for the length of a
 * test. The tests compare the whole vector, so a missing, repeated or misplaced hook fails alike.
 * Activation runs its hooks at once, while Start, the updates and queued destruction wait for
 * Step.
 */
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace {

using namespace hl;

// Null while no CallLog lives; a Recorder then notes nothing, as in the handle and lookup tests.
std::vector<std::string>* gCalls = nullptr;

struct Recorder : Component {
  std::string label;
  explicit Recorder(std::string l = "r") : label(std::move(l)) {}
  void Note(const char* hook) {
    if (gCalls) gCalls->push_back(label + "." + hook);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// The tests declare it after the scene, so it dies first. Its destructor clears the pointer, or
// the hooks run by the ending scene would push into a dead vector.
struct CallLog {
  std::vector<std::string> calls;
  CallLog() { gCalls = &calls; }
  ~CallLog() { gCalls = nullptr; }
};

}  // namespace

TEST_CASE("lifecycle hooks run in order on an active object") {
  Scene scene;
  CallLog log;
  GameObject* go = scene.CreateGameObject("a");
  go->AddComponent<Recorder>("a");
  CHECK(log.calls == std::vector<std::string>{"a.Awake", "a.OnEnable"});
  scene.Step();
  CHECK(log.calls == std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"});
  log.calls.clear();
  Destroy(go);
  CHECK(log.calls.empty());
  // The object is still live for this frame: it gets both updates, and only then is it disabled
  // and destroyed.
  scene.Step();
  CHECK(log.calls == std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"});
}

TEST_CASE("an inactive object wakes on first activation, once") {
  Scene scene;
  CallLog log;
  GameObject* go = scene.CreateGameObject("b");
  go->SetActive(false);
  go->AddComponent<Recorder>("b");
  scene.Step();
  CHECK(log.calls.empty());
  go->SetActive(true);
  go->SetActive(false);
  go->SetActive(true);
  // No Start in the list, since no Step has run since the activation.
  CHECK(log.calls == std::vector<std::string>{"b.Awake", "b.OnEnable", "b.OnDisable", "b.OnEnable"});
}

TEST_CASE("components update in creation order and deactivating a parent reaches children") {
  Scene scene;
  CallLog log;
  GameObject* parent = scene.CreateGameObject("p");
  GameObject* child = scene.CreateGameObject("c", &parent->transform());
  // The child gets its component first though the parent object is older, so the updates show that
  // component age decides. Disabling goes by the hierarchy instead, parent before child.
  child->AddComponent<Recorder>("c");
  parent->AddComponent<Recorder>("p");
  scene.Step();
  log.calls.clear();
  scene.Step();
  CHECK(log.calls == std::vector<std::string>{"c.Update", "p.Update", "c.LateUpdate", "p.LateUpdate"});
  log.calls.clear();
  parent->SetActive(false);
  CHECK_FALSE(child->activeInHierarchy());
  CHECK(child->activeSelf());
  CHECK(log.calls == std::vector<std::string>{"p.OnDisable", "c.OnDisable"});
}

TEST_CASE("handles to destroyed objects and components read as empty") {
  Scene scene;
  GameObject* go = scene.CreateGameObject("x");
  Handle<GameObject> object = go;
  Handle<Recorder> component = go->AddComponent<Recorder>();
  Destroy(go);
  CHECK(object);
  scene.Step();
  CHECK_FALSE(object);
  CHECK_FALSE(component);
  CHECK(object.get() == nullptr);
  // The slot is reused by a new object without reviving the old handle.
  GameObject* other = scene.CreateGameObject("y");
  CHECK_FALSE(object);
  CHECK(Handle<GameObject>(other));
}

TEST_CASE("destroying a parent destroys its children; destroying both at once is safe") {
  Scene scene;
  CallLog log;
  GameObject* parent = scene.CreateGameObject("p");
  GameObject* child = scene.CreateGameObject("c", &parent->transform());
  child->AddComponent<Recorder>("c");
  Handle<GameObject> childHandle = child;
  Destroy(child);
  // The child is now queued by itself and also goes with its parent.
  Destroy(parent);
  scene.Step();
  CHECK_FALSE(childHandle);
  CHECK(scene.objects().empty());
}

TEST_CASE("FindObjectOfType finds the first active one in creation order") {
  Scene scene;
  GameObject* a = scene.CreateGameObject("a");
  GameObject* b = scene.CreateGameObject("b");
  Recorder* ra = a->AddComponent<Recorder>();
  Recorder* rb = b->AddComponent<Recorder>();
  CHECK(scene.FindObjectOfType<Recorder>() == ra);
  a->SetActive(false);
  CHECK(scene.FindObjectOfType<Recorder>() == rb);
  b->SetActive(false);
  CHECK(scene.FindObjectOfType<Recorder>() == nullptr);
}

TEST_CASE("time is scaled and frame counted") {
  Scene scene;
  // Sixty steps of 1/60 s make one second. The 30 steps at scale 0 add to the unscaled clocks
  // only: 1.0 + 30/60 = 1.5.
  scene.Step(60);
  CHECK(Time::frameCount() == 60);
  CHECK(Time::time() == doctest::Approx(1.0));
  Time::SetTimeScale(0.f);
  scene.Step(30);
  CHECK(Time::deltaTime() == 0.f);
  CHECK(Time::unscaledDeltaTime() == doctest::Approx(1.0 / 60));
  CHECK(Time::time() == doctest::Approx(1.0));
  CHECK(Time::unscaledTime() == doctest::Approx(1.5));
  CHECK(Time::realtimeSinceStartup() == doctest::Approx(1.5));
}
