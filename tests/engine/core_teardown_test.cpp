/*
 * Checks what a Scene does when hooks and routines create, move, destroy or load things while it
 * is itself tearing things down. Hooked components run a test's own action from inside a hook, and
 * Breeder and Sprout components keep making more of their kind. The tests then look at what is
 * left: objects, hook calls, colliders in the physics world, live routines and log lines. The last
 * tests hold several scenes at once and check which is current and that no parent link crosses
 * between them.
 */
#include <doctest/doctest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"

namespace {

using namespace hl;

using Calls = std::vector<std::string>;

// Notes its hooks in `calls` and runs the actions given for some of them.
struct Hooked : Component {
  // May be null, which silences the notes. The tests pass null for the component that triggers the
  // action, so the list holds only the calls of the component under test.
  Calls* calls = nullptr;
  std::string label;
  std::function<void(Hooked&)> onUpdate;
  std::function<void(Hooked&)> onDisable;
  std::function<void(Hooked&)> onDestroy;

  Hooked(Calls* c, std::string l) : calls(c), label(std::move(l)) {}
  void Note(const char* hook) {
    if (calls) calls->push_back(label + "." + hook);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  // Not noted, so the expected lists stay the same whether or not the object lives through a frame
  // before it goes.
  void Update() override {
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override {
    Note("OnDisable");
    if (onDisable) onDisable(*this);
  }
  void OnDestroy() override {
    Note("OnDestroy");
    if (onDestroy) onDestroy(*this);
  }
};

// Compared with the whole list, so each hook must have run exactly once and in this order.
const Calls kWholeLife{"x.Awake", "x.OnEnable", "x.OnDisable", "x.OnDestroy"};

// A late arrival: a hooked component and a collider, which registers with the physics world.
void Furnish(GameObject& object, Calls& calls) {
  object.AddComponent<Hooked>(&calls, "x");
  object.AddComponent<SphereCollider>()->SetRadius(1.f);
}

// The tests never move their colliders away from the origin, so one left registered after its
// object is gone would turn up here.
bool NoColliderNearOrigin() { return Physics::OverlapSphere(Vec3{0.f}, 50.f).empty(); }

// Loads "Next" as one object named "Fresh".
void LoadFresh(Scene& scene) {
  scene.SetSceneLoader([](Scene& s, const std::string& name) {
    // False means that no such scene exists.
    if (name != "Next") return false;
    s.CreateGameObject("Fresh");
    return true;
  });
}

// What the caller of LoadSceneNow saw: whether the call was accepted, whether its own scene was
// still there right after, and whether the caller ran on.
struct LoadProbe {
  bool accepted = false;
  bool oldStillThere = false;
  bool ranOn = false;
};

Routine LoadFromRoutine(Hooked& self, LoadProbe& probe) {
  // StartRoutine runs the code before the first wait outside any frame, so this wait is what puts
  // the load inside one.
  co_await NextFrame{};
  probe.accepted = self.scene().LoadSceneNow("Next");
  probe.oldStillThere = self.scene().Find("Old") != nullptr;
  probe.ranOn = true;
  co_await NextFrame{};
  // Undoes the mark if the routine is ever resumed after the load, which the test's last check of
  // ranOn would show.
  probe.ranOn = false;
}

}  // namespace

TEST_CASE("loading a scene at once from inside a frame loads it when the frame ends") {
  for (const bool fromRoutine : {false, true}) {
    CAPTURE(fromRoutine);
    Scene scene;
    LoadFresh(scene);
    int loads = 0;
    scene.sceneLoaded.Add([&](const std::string&, int) { ++loads; });
    LoadProbe probe;
    Hooked* old = scene.CreateGameObject("Old")->AddComponent<Hooked>(nullptr, "old");
    if (fromRoutine) {
      old->StartRoutine(LoadFromRoutine(*old, probe));
    } else {
      old->onUpdate = [&probe](Hooked& self) {
        probe.accepted = self.scene().LoadSceneNow("Next");
        probe.oldStillThere = self.scene().Find("Old") != nullptr;
        // Writes to the component after the call, which is valid only because the old scene lives
        // on until the frame ends.
        self.label = "after the call";
        probe.ranOn = true;
      };
    }
    scene.Step();
    CHECK(probe.accepted);
    CHECK(probe.oldStillThere);
    CHECK(probe.ranOn);
    CHECK(loads == 1);
    CHECK(scene.activeSceneName() == "Next");
    CHECK(scene.Find("Old") == nullptr);
    CHECK(scene.Find("Fresh") != nullptr);
    // Two more frames would show a load that runs twice or a routine that outlived its object.
    scene.Step(2);
    CHECK(loads == 1);
    CHECK(probe.ranOn);
    CHECK(scene.routineCount() == 0);
  }
}

TEST_CASE("a load asked for at once from a hook outside the frame loop waits for the next frame's end") {
  Scene scene;
  LoadFresh(scene);
  GameObject* old = scene.CreateGameObject("Old");
  Hooked* hooked = old->AddComponent<Hooked>(nullptr, "old");
  hooked->onDisable = [](Hooked& self) { CHECK(self.scene().LoadSceneNow("Next")); };
  // Runs OnDisable straight away with no Step under way. The load is accepted there, but the
  // active scene's name stays empty until the next Step ends.
  old->SetActive(false);
  CHECK(scene.activeSceneName().empty());
  scene.Step();
  CHECK(scene.activeSceneName() == "Next");
  CHECK(scene.Find("Fresh") != nullptr);
}

TEST_CASE("components and children added while an object is destroyed go with it, hooks and all") {
  struct Case {
    const char* when;
    bool inDestroy;
    bool asChild;
  };
  for (const Case c : {Case{"component in OnDisable", false, false}, Case{"component in OnDestroy", true, false},
                       Case{"child in OnDisable", false, true}, Case{"child in OnDestroy", true, true}}) {
    CAPTURE(c.when);
    Scene scene;
    Calls calls;
    GameObject* doomed = scene.CreateGameObject("doomed");
    Hooked* host = doomed->AddComponent<Hooked>(nullptr, "host");
    // Runs while the object is already going. The newcomer still has to be woken and enabled, then
    // disabled and destroyed with the rest, or its collider would stay in the physics world.
    auto add = [&calls, asChild = c.asChild](Hooked& self) {
      GameObject& target = asChild ? *self.scene().CreateGameObject("late", &self.transform()) : self.gameObject();
      Furnish(target, calls);
    };
    (c.inDestroy ? host->onDestroy : host->onDisable) = add;
    Handle<GameObject> handle = doomed;
    Destroy(doomed);
    scene.Step();
    CHECK_FALSE(handle);
    CHECK(calls == kWholeLife);
    CHECK(scene.Find("late") == nullptr);
    CHECK(scene.objects().empty());
    CHECK(NoColliderNearOrigin());
  }
}

TEST_CASE("a child taken away while its parent is destroyed goes with its parent") {
  struct Case {
    const char* how;
    bool inDestroy;
    bool toSurvivor;
  };
  for (const Case c : {Case{"detached in OnDisable", false, false}, Case{"detached in OnDestroy", true, false},
                       Case{"moved to a survivor in OnDestroy", true, true}}) {
    CAPTURE(c.how);
    Scene scene;
    Calls calls;
    GameObject* survivor = scene.CreateGameObject("survivor");
    GameObject* parent = scene.CreateGameObject("parent");
    Hooked* host = parent->AddComponent<Hooked>(nullptr, "host");
    GameObject* child = scene.CreateGameObject("child", &parent->transform());
    Furnish(*child, calls);
    Handle<GameObject> childHandle = child;
    (c.inDestroy ? host->onDestroy : host->onDisable) = [&](Hooked&) {
      // The move happens in the middle of the parent's destruction. The child was under the parent
      // when that began, so neither a null parent nor the survivor may rescue it.
      child->transform().SetParent(c.toSurvivor ? &survivor->transform() : nullptr);
    };
    Destroy(parent);
    scene.Step();
    CHECK_FALSE(childHandle);
    CHECK(scene.Find("child") == nullptr);
    CHECK(survivor->transform().childCount() == 0);
    CHECK(calls == kWholeLife);
    CHECK(NoColliderNearOrigin());
  }
}

TEST_CASE("objects made by the hooks of an unloaded scene do not reach the next scene unless kept on purpose") {
  Scene scene;
  Calls calls;
  scene.SetSceneLoader([&calls](Scene& s, const std::string& name) {
    // "Next" is left empty, so whatever is found after that load must come from the hooks of the
    // scene before it.
    if (name == "Next") return true;
    Hooked* leaver = s.CreateGameObject("Leaver")->AddComponent<Hooked>(nullptr, "leaver");
    // Stray is an ordinary object made during the unload, so it has to go through its whole life
    // before the load returns. Kept differs only in the call to DontDestroyOnLoad.
    leaver->onDisable = [&calls](Hooked& self) { Furnish(*self.scene().CreateGameObject("Stray"), calls); };
    leaver->onDestroy = [](Hooked& self) { self.scene().DontDestroyOnLoad(self.scene().CreateGameObject("Kept")); };
    return true;
  });
  REQUIRE(scene.LoadSceneNow("First"));
  // Called outside a frame and outside a hook, so the load is done when it returns and the checks
  // need no Step.
  REQUIRE(scene.LoadSceneNow("Next"));
  CHECK(scene.Find("Leaver") == nullptr);
  CHECK(scene.Find("Stray") == nullptr);
  CHECK(calls == kWholeLife);
  CHECK(scene.Find("Kept") != nullptr);
  CHECK(NoColliderNearOrigin());
}

namespace {

// Counted in the constructor and destructor, not in the hooks, so zero means that the components
// themselves are gone.
int gBreedersAlive = 0;

// Names the way a Breeder's end is brought about: destroying the object, a chain of destroyed
// objects, a scene load, or the end of the scene itself.
enum class Ending { Destroy, Chain, Load, SceneEnd };

// Each one, as it goes, leaves another behind: on its own dying object, or on a new object
// that it destroys at once (Chain) or leaves to the unload.
struct Breeder : Component {
  Ending ending;
  explicit Breeder(Ending e) : ending(e) { ++gBreedersAlive; }
  ~Breeder() override { --gBreedersAlive; }
  void OnDestroy() override {
    GameObject* next = ending == Ending::Destroy ? &gameObject() : scene().CreateGameObject("breeder");
    // The new one gets the same ending, so each OnDestroy leads to another and the process has no
    // end of its own.
    next->AddComponent<Breeder>(ending);
    if (ending == Ending::Chain) hl::Destroy(next);
  }
};

}  // namespace

TEST_CASE("endless destroy hooks cannot stall a destroy, a frame's end, a scene load or a scene's end") {
  for (const Ending ending : {Ending::Destroy, Ending::Chain, Ending::Load, Ending::SceneEnd}) {
    CAPTURE(static_cast<int>(ending));
    LogCapture log;
    {
      Scene scene;
      scene.SetSceneLoader([](Scene&, const std::string&) { return true; });
      GameObject* first = scene.CreateGameObject("breeder");
      first->AddComponent<Breeder>(ending);
      if (ending == Ending::Destroy || ending == Ending::Chain) {
        Destroy(first);
        scene.Step();
      } else if (ending == Ending::Load) {
        REQUIRE(scene.LoadSceneNow("Next"));
      }
      // For SceneEnd nothing has been torn down yet; that happens at the closing brace of this
      // block, while the log is still capturing.
      if (ending != Ending::SceneEnd) {
        CHECK(scene.objects().empty());
        CHECK(gBreedersAlive == 0);
      }
    }
    CHECK(gBreedersAlive == 0);
    // The scene has to break the chain itself, and it says so in the log.
    CHECK(log.Contains("destroy hooks"));
  }
}

TEST_CASE("starts that keep making components that start end the frame; the rest start in the frames after") {
  struct Sprout : Component {
    int* started = nullptr;
    explicit Sprout(int* s) : started(s) {}
    void Start() override {
      ++*started;
      // The new component starts in the same frame while the scene allows it, which is why the
      // first Step counts more than one start.
      scene().CreateGameObject("Sprout")->AddComponent<Sprout>(started);
    }
  };
  Scene scene;
  int started = 0;
  LogCapture log;
  scene.CreateGameObject("Sprout")->AddComponent<Sprout>(&started);
  scene.Step();
  const int firstFrame = started;
  CHECK(firstFrame > 1);
  CHECK(log.Contains("next frame"));
  scene.Step();
  CHECK(started > firstFrame);
  // One line in all, although the chain went on in the second frame.
  CHECK(log.entries().size() == 1);
}

TEST_CASE("scenes ended out of creation order leave the newest live one current") {
  bool sawItself = false;
  auto a = std::make_unique<Scene>();
  auto b = std::make_unique<Scene>();
  auto c = std::make_unique<Scene>();
  Hooked* inB = b->CreateGameObject("b")->AddComponent<Hooked>(nullptr, "b");
  inB->onDestroy = [&sawItself](Hooked& self) { sawItself = Scene::TryCurrent() == &self.scene(); };
  // While a scene ends it is the current one, so its hooks see their own scene; afterwards c, the
  // newest left, is current again.
  b.reset();
  CHECK(sawItself);
  CHECK(Scene::TryCurrent() == c.get());
  c.reset();
  CHECK(Scene::TryCurrent() == a.get());
  // Newer than a, so it becomes current, and the end of a leaves it so.
  auto d = std::make_unique<Scene>();
  a.reset();
  CHECK(Scene::TryCurrent() == d.get());
  d.reset();
  CHECK(Scene::TryCurrent() == nullptr);
}

TEST_CASE("an object cannot be put under a parent in another scene, so either scene may end first") {
  for (const bool parentSceneEndsFirst : {false, true}) {
    CAPTURE(parentSceneEndsFirst);
    LogCapture log;
    auto parentScene = std::make_unique<Scene>();
    auto childScene = std::make_unique<Scene>();
    GameObject* parent = parentScene->CreateGameObject("parent");
    GameObject* child = childScene->CreateGameObject("child");
    child->transform().SetParent(&parent->transform());
    // The refused call leaves the child at the root and the parent without children, so no pointer
    // leads from one scene into the other.
    CHECK(child->transform().parent() == nullptr);
    CHECK(parent->transform().childCount() == 0);
    CHECK(log.Contains("another scene"));
    // Creating with a foreign parent still makes the object, but at the root of its own scene.
    CHECK(childScene->CreateGameObject("orphan", &parent->transform())->transform().parent() == nullptr);
    (parentSceneEndsFirst ? parentScene : childScene).reset();
    // One of the two pointers is empty now, so a single check runs: the scene left over still
    // finds its object.
    if (parentScene) CHECK(parentScene->Find("parent") == parent);
    if (childScene) CHECK(childScene->Find("child") == child);
  }
}
