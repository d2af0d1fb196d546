#include "engine/core/scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/check.h"
#include "engine/log/debug.h"

namespace hl {
namespace {
// Live scenes, oldest first. Never freed, so that it outlives any scene.
std::vector<Scene*>& LiveScenes() {
  static auto* scenes = new std::vector<Scene*>();
  return *scenes;
}
// The scene whose hooks are running, if any.
Scene*& RunningScene() {
  static Scene* running = nullptr;
  return running;
}
// Scheduled times are sums of 1/60 steps; the tolerance keeps a 0.5 s wait at exactly 30 frames.
constexpr double kTimeTolerance = 1e-7;
// Rounds of destroy hooks that may add to what is being destroyed before additions stop waking.
constexpr int kDestroyRounds = 8;
// Rounds of components created by Start hooks, and how many of them, that start in the pass
// that created them.
constexpr int kStartRounds = 16;
constexpr std::size_t kMaxCreatedStarts = 100000;
// Bits of Scene::frameHooks_.
constexpr std::uint8_t kWantsUpdate = 1;
constexpr std::uint8_t kWantsLateUpdate = 2;
constexpr std::uint8_t kAwaitsStart = 4;
constexpr std::uint8_t kOwnerActive = 8;
}  // namespace

Scene::HookScope::HookScope(Scene& scene) : scene_(scene), outer_(RunningScene()) {
  ++scene_.hookDepth_;
  RunningScene() = &scene_;
}

Scene::HookScope::~HookScope() {
  --scene_.hookDepth_;
  RunningScene() = outer_;
}

Scene::Scene(std::uint64_t seed) : random_(seed) { LiveScenes().push_back(this); }

Scene::~Scene() {
  {
    // Tear down like a scene unload, with disable and destroy hooks, before the services go.
    HookScope hooks(*this);
    Unload(false);
    routines_.clear();
    systems_.clear();
  }
  std::vector<Scene*>& live = LiveScenes();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Scene& Scene::Current() { return *TryCurrent(); }

Scene* Scene::TryCurrent() {
  if (Scene* running = RunningScene()) return running;
  const std::vector<Scene*>& live = LiveScenes();
  return live.empty() ? nullptr : live.back();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  object.slot_ = objects_.size() - 1;
  if (parent) object.transform().SetParent(parent, false);
  return &object;
}

void Scene::Register(Component& component) {
  component.slot_ = components_.size();
  components_.push_back(&component);
  frameHooks_.push_back(kWantsUpdate | kWantsLateUpdate | kAwaitsStart |
                        (component.gameObject().activeInHierarchy() ? kOwnerActive : 0));
  startsPending_ = true;
}

void Scene::NoteActive(const Component& component, bool active) {
  if (component.slot_ >= components_.size() || components_[component.slot_] != &component) return;
  std::uint8_t& hooks = frameHooks_[component.slot_];
  hooks = static_cast<std::uint8_t>(active ? hooks | kOwnerActive : hooks & ~kOwnerActive);
}

void Scene::AfterActivation(Component& c) {
  startsPending_ = true;
  if (loadingDepth_ > 0) {
    deferredActivations_.push_back(&c);
    return;
  }
  if (c.destroyed_) return;
  HookScope hooks(*this);
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  if (c.enabled_ && !c.enableCalled_ && !c.destroyed_ && c.gameObject().activeInHierarchy()) {
    c.enableCalled_ = true;
    c.OnEnable();
  }
}

void Scene::EndLoading() {
  if (loadingDepth_ == 0 || --loadingDepth_ > 0) return;
  HookScope hooks(*this);
  std::vector<Handle<Component>> pending;
  pending.swap(deferredActivations_);
  for (const Handle<Component>& handle : pending) {
    Component* c = handle.get();
    if (c && c->gameObject().activeInHierarchy()) AfterActivation(*c);
  }
}

void Scene::Destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  object->destroyPending_ = true;
  destroyQueue_.push_back(object);
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  componentDestroyQueue_.push_back(component);
}

void Scene::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  object->transform().root()->gameObject().persistent_ = true;
}

GameObject* Scene::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& object : objects_) {
    if (!object || object->transform().parent() || object->name() != rootName || !object->activeInHierarchy()) continue;
    if (slash == std::string_view::npos) return object.get();
    Transform* found = object->transform().Find(path.substr(slash + 1));
    if (found && found->gameObject().activeInHierarchy()) return &found->gameObject();
  }
  return nullptr;
}

double Scene::realtimeSinceStartup() const { return realClock_ ? realClock_() : unscaledTime_; }

void Scene::SetTimeScale(float scale) {
  // Game time is a sum of scaled steps: one step that is not a number spoils it for good.
  if (!std::isfinite(scale) || scale < 0.f) {
    char text[96];
    std::snprintf(text, sizeof text, "A time scale of %g is refused; it stays %g", static_cast<double>(scale),
                  static_cast<double>(timeScale_));
    Debug::LogWarning(text);
    return;
  }
  timeScale_ = scale;
}

void Scene::Step() {
  {
    HookScope hooks(*this);
    ++frameCount_;
    deltaTime_ = static_cast<float>(kFixedStep) * timeScale_;
    time_ += static_cast<double>(deltaTime_);
    unscaledTime_ = static_cast<double>(frameCount_) * kFixedStep;

    ForEachSystem([](SceneSystem& s) { s.FrameBegin(); });
    RunStarts();
    ForEachSystem([](SceneSystem& s) { s.BeforeUpdate(); });
    RunUpdates(false);
    RunRoutines();
    ForEachSystem([](SceneSystem& s) { s.AfterUpdate(); });
    RunUpdates(true);
    ForEachSystem([](SceneSystem& s) { s.FrameEnd(); });
    FlushDestroyed();
  }
  ProcessSceneLoad();
}

void Scene::RunStarts() {
  // A component can only come due for its Start by being added, enabled or activated.
  if (!startsPending_) return;
  startsPending_ = false;
  // Components created by a Start start in the same pass, for some rounds of creation and up
  // to some number: Starts that keep making what starts (a template whose copies copy it as
  // they start) would never let the frame end. What is left starts in the next frame.
  const std::size_t mostStarted = components_.size() + kMaxCreatedStarts;
  std::size_t roundEnd = components_.size();
  int round = 0;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (i == roundEnd) {
      roundEnd = components_.size();
      ++round;
    }
    if (round > kStartRounds || i >= mostStarted) {
      startsPending_ = true;
      if (!startsRunAwayReported_) {
        Debug::LogError("Start hooks keep making components that start (does a template copy itself as it "
                        "starts?); the rest start in the next frame");
        startsRunAwayReported_ = true;
      }
      return;
    }
    if (!(frameHooks_[i] & kAwaitsStart)) continue;
    Component* c = components_[i];
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    frameHooks_[i] &= static_cast<std::uint8_t>(~kAwaitsStart);
    c->Start();
  }
}

void Scene::RunUpdates(bool late) {
  const std::uint8_t wanted = late ? kWantsLateUpdate : kWantsUpdate;
  const std::size_t count = components_.size();
  // The hook's bit and the active bit, moved onto the hook's bit, in each of eight bytes at once.
  const std::uint64_t ones = 0x0101010101010101ull;
  const int activeShift = late ? 2 : 3;
  auto due = [&](std::uint64_t hooks) { return hooks & (hooks >> activeShift) & (wanted * ones); };
  for (std::size_t i = 0; i < count; ++i) {
    // Eight at a time over the long runs of components on inactive objects or without the hook.
    if (i % 8 == 0 && i + 8 <= count) {
      std::uint64_t word;
      std::memcpy(&word, &frameHooks_[i], sizeof word);
      if (!due(word)) {
        i += 7;
        continue;
      }
    }
    if (!due(frameHooks_[i])) continue;
    Component* c = components_[i];
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    // Hooks run now may add components, never delete one: c stays valid here.
    if (late) {
      c->LateUpdate();
      if (!c->lateUpdates_) frameHooks_[i] &= static_cast<std::uint8_t>(~kWantsLateUpdate);
    } else {
      c->Update();
      if (!c->updates_) frameHooks_[i] &= static_cast<std::uint8_t>(~kWantsUpdate);
    }
  }
}

void Scene::Pause(bool paused) {
  HookScope hooks(*this);
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && !c->destroyed_ && c->gameObject().activeInHierarchy()) c->OnApplicationPause(paused);
  }
}

void Scene::Quit() {
  HookScope hooks(*this);
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && !c->destroyed_ && c->gameObject().activeInHierarchy()) c->OnApplicationQuit();
  }
  quitRequested_ = true;
}

// ---- routines ----

void Scene::StartRoutine(Component& owner, Routine routine) {
  if (!routine.valid() || routine.done()) return;
  if (!owner.gameObject().activeInHierarchy() || owner.destroyed_) {
    Debug::LogWarning("A routine cannot start on the inactive object " + owner.gameObject().name());
    return;
  }
  routines_.push_back(std::make_unique<RoutineEntry>(RoutineEntry{std::move(routine), &owner, false}));
  // Run to the first wait at once, as a call would.
  HookScope hooks(*this);
  RoutineEntry* entry = routines_.back().get();
  entry->routine.Resume(entry->cancelled);
}

void Scene::StopAllRoutines(const Component& owner) {
  for (auto& entry : routines_) {
    if (entry->owner.get() == &owner) entry->cancelled = true;
  }
}

std::size_t Scene::routineCount() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& e) {
    return !e->cancelled && !e->routine.done() && e->owner;
  }));
}

bool Scene::RoutineReady(const RoutineWait& wait) const {
  if (wait.frame >= frameCount_) return false;
  switch (wait.kind) {
    case RoutineWait::Kind::NextFrame: return true;
    case RoutineWait::Kind::GameTime: return time_ + kTimeTolerance >= wait.until;
    case RoutineWait::Kind::RealTime: return realtimeSinceStartup() + kTimeTolerance >= wait.until;
    case RoutineWait::Kind::Until: return !wait.ready || wait.ready();
  }
  return true;
}

void Scene::RunRoutines() {
  // Routines started during this pass already ran to their first wait.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineEntry* entry = routines_[i].get();
    if (entry->cancelled || entry->routine.done()) continue;
    if (!entry->owner) {
      entry->cancelled = true;
      continue;
    }
    Routine::CoHandle leaf = entry->routine.Leaf();
    if (!RoutineReady(leaf.promise().wait)) continue;
    entry->routine.Resume(entry->cancelled);
  }
  CompactRoutines();
}

void Scene::CompactRoutines() {
  // Frames are destroyed here, never while one of them runs.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](const auto& e) { return e->cancelled || e->routine.done() || !e->owner; }),
                  routines_.end());
}

// ---- destruction ----

void Scene::FlushDestroyed() {
  // Destroying one may queue others; queued objects deleted with a parent read as empty.
  bool quiet = false;
  for (int round = 0; !destroyQueue_.empty() || !componentDestroyQueue_.empty(); ++round) {
    if (round == kDestroyRounds && !quiet) {
      Debug::LogError("The destroy hooks keep destroying what they create; what they create now wakes only if it survives");
      BeginLoading();
      quiet = true;
    }
    std::vector<Handle<Component>> components;
    components.swap(componentDestroyQueue_);
    for (const Handle<Component>& handle : components) {
      if (Component* c = handle.get(); c && !c->destroyed_) DestroyNow(*c);
    }
    std::vector<Handle<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (const Handle<GameObject>& handle : objects) {
      if (GameObject* object = handle.get()) DestroyNow(*object);
    }
  }
  if (quiet) EndLoading();
  CompactRoutines();
  CompactObjects();
}

void Scene::CompactObjects() {
  if (componentsDirty_) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < components_.size(); ++i) {
      if (!components_[i]) continue;
      components_[kept] = components_[i];
      frameHooks_[kept] = frameHooks_[i];
      components_[kept]->slot_ = kept;
      ++kept;
    }
    components_.resize(kept);
    frameHooks_.resize(kept);
    componentsDirty_ = false;
  }
  if (objectsDirty_) {
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
    objectsDirty_ = false;
  }
}

void Scene::DestroyNow(Component& c) {
  HookScope hooks(*this);
  c.destroyed_ = true;
  StopAllRoutines(c);
  if (c.enableCalled_) {
    c.enableCalled_ = false;
    c.OnDisable();
  }
  if (c.awoken_) c.OnDestroy();
  ForEachSystem([&](SceneSystem& s) { s.OnComponentDestroyed(c); });
  GameObject& owner = c.gameObject();
  auto& list = owner.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (c.slot_ < components_.size() && components_[c.slot_] == &c) components_[c.slot_] = nullptr;
  componentsDirty_ = true;
  if (it != list.end()) list.erase(it);
}

void Scene::DestroyNow(GameObject& object) {
  if (object.dying_) return;
  HookScope hooks(*this);
  // Everything below the object now goes, wherever the hooks move it, and so does whatever the
  // hooks add below it; each pass runs the hooks still owed, disable hooks first.
  std::vector<GameObject*> doomed;
  auto doom = [&doomed](GameObject& o) {
    if (o.dying_) return;
    o.dying_ = true;
    doomed.push_back(&o);
  };
  auto disable = [this](Component& c) {
    StopAllRoutines(c);
    if (c.enableCalled_) {
      c.enableCalled_ = false;
      c.OnDisable();
    }
  };
  doom(object);
  bool quiet = false;
  for (int pass = 0;; ++pass) {
    for (std::size_t i = 0; i < doomed.size(); ++i) {
      for (Transform* child : doomed[i]->transform().children()) doom(child->gameObject());
    }
    const bool owed = std::any_of(doomed.begin(), doomed.end(), [](const GameObject* o) {
      return std::any_of(o->components_.begin(), o->components_.end(), [](const auto& c) { return !c->destroyed_; });
    });
    if (!owed) break;
    if (pass == kDestroyRounds && !quiet) {
      Debug::LogError("The destroy hooks of " + object.name() + " keep adding to it; what they add now never wakes");
      BeginLoading();
      quiet = true;
    }
    // Hooks may add components and children: they are left to the next pass.
    std::vector<std::size_t> counts;
    counts.reserve(doomed.size());
    for (const GameObject* o : doomed) counts.push_back(o->components_.size());
    for (std::size_t i = 0; i < counts.size(); ++i) {
      for (std::size_t k = 0; k < counts[i]; ++k) disable(*doomed[i]->components_[k]);
    }
    for (std::size_t i = 0; i < counts.size(); ++i) {
      for (std::size_t k = 0; k < counts[i]; ++k) {
        Component& c = *doomed[i]->components_[k];
        if (c.destroyed_) continue;
        disable(c);  // enabled again by a hook since the disable pass
        c.destroyed_ = true;
        if (c.awoken_) c.OnDestroy();
        ForEachSystem([&](SceneSystem& s) { s.OnComponentDestroyed(c); });
      }
    }
  }
  for (GameObject* o : doomed) ForEachSystem([&](SceneSystem& s) { s.OnObjectDestroyed(*o); });
  // Every child of a doomed object is doomed too: cut the links, then delete.
  for (GameObject* o : doomed) {
    Transform& t = o->transform();
    if (t.parent_ && !t.parent_->gameObject().dying_) {
      t.DetachFromParent();
    } else {
      t.parent_ = nullptr;
      t.RotationChanged();
      t.ScaleChanged();
    }
    t.children_.clear();
  }
  for (GameObject* o : doomed) {
    for (const auto& c : o->components_) {
      if (c->slot_ < components_.size() && components_[c->slot_] == c.get()) components_[c->slot_] = nullptr;
    }
    if (o->slot_ < objects_.size() && objects_[o->slot_].get() == o) objects_[o->slot_].reset();
  }
  componentsDirty_ = true;
  objectsDirty_ = true;
  if (quiet) EndLoading();
}

void Scene::Unload(bool keepPersistent) {
  // The hooks of what goes may create objects; they go in the next round unless kept on purpose.
  bool quiet = false;
  for (int round = 0;; ++round) {
    std::vector<Handle<GameObject>> roots;
    for (const auto& o : objects_) {
      if (o && !o->transform().parent() && !(keepPersistent && o->persistent_)) roots.push_back(o.get());
    }
    if (roots.empty()) break;
    if (round == kDestroyRounds && !quiet) {
      Debug::LogError("The destroy hooks of an unloading scene keep creating objects; what they create now never wakes");
      BeginLoading();
      quiet = true;
    }
    if (keepPersistent) {
      for (const Handle<GameObject>& root : roots) Destroy(root.get());
    } else {
      for (std::size_t i = roots.size(); i-- > 0;) {
        if (GameObject* root = roots[i].get()) DestroyNow(*root);
      }
    }
    FlushDestroyed();
  }
  if (quiet) EndLoading();
}

// ---- scene loading ----

int Scene::BuildIndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < buildList_.size(); ++i) {
    if (buildList_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

void Scene::LoadScene(std::string name, bool additive) {
  pendingScene_ = std::move(name);
  pendingAdditive_ = additive;
  scenePending_ = true;
}

void Scene::ProcessSceneLoad() {
  if (!scenePending_) return;
  scenePending_ = false;
  // A copy: the load's own hooks may ask for the next one.
  const std::string name = std::move(pendingScene_);
  const bool additive = pendingAdditive_;
  LoadNow(name, additive);
}

bool Scene::LoadSceneNow(const std::string& name, bool additive) {
  HL_FAIL_COND_V(!loader_, false, "No scene loader is set; cannot load the scene " + name);
  if (hookDepth_ > 0) {
    LoadScene(name, additive);
    return true;
  }
  return LoadNow(name, additive);
}

bool Scene::LoadNow(const std::string& name, bool additive) {
  HL_FAIL_COND_V(!loader_, false, "No scene loader is set; cannot load the scene " + name);
  HookScope hooks(*this);
  if (!additive) {
    Unload(true);
    activeSceneName_ = name;
  }
  if (!loader_(*this, name)) {
    Debug::LogError("The scene " + name + " could not be loaded");
    return false;
  }
  sceneLoaded.Invoke(name, BuildIndexOf(name));
  return true;
}

}  // namespace hl
