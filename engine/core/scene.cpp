#include "engine/core/scene.h"

#include <algorithm>

#include "engine/log/debug.h"

namespace hl {
namespace {
Scene*& CurrentScene() {
  static Scene* current = nullptr;
  return current;
}
// Scheduled times are sums of 1/60 steps; the tolerance keeps a 0.5 s wait at exactly 30 frames.
constexpr double kTimeTolerance = 1e-7;
}  // namespace

Scene::Scene(std::uint64_t seed) : previous_(CurrentScene()), random_(seed) { CurrentScene() = this; }

Scene::~Scene() {
  // Tear down like a scene unload, with disable and destroy hooks, before the services go.
  while (!objects_.empty()) {
    for (std::size_t i = objects_.size(); i-- > 0;) {
      if (i < objects_.size() && objects_[i]) DestroyNow(objects_[i]->transform().root()->gameObject());
    }
    CompactObjects();
  }
  routines_.clear();
  systems_.clear();
  if (CurrentScene() == this) CurrentScene() = previous_;
}

Scene& Scene::Current() { return *CurrentScene(); }
Scene* Scene::TryCurrent() { return CurrentScene(); }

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
}

void Scene::AfterActivation(Component& c) {
  if (loadingDepth_ > 0) {
    deferredActivations_.push_back(&c);
    return;
  }
  if (c.destroyed_) return;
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

void Scene::Step() {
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
  ProcessSceneLoad();
}

void Scene::RunStarts() {
  // Components created by a Start start in the same pass.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
}

void Scene::RunUpdates(bool late) {
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    if (late) {
      c->LateUpdate();
    } else {
      c->Update();
    }
  }
}

void Scene::Pause(bool paused) {
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && !c->destroyed_ && c->gameObject().activeInHierarchy()) c->OnApplicationPause(paused);
  }
}

void Scene::Quit() {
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
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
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
  CompactRoutines();
  CompactObjects();
}

void Scene::CompactObjects() {
  if (componentsDirty_) {
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
    componentsDirty_ = false;
  }
  if (objectsDirty_) {
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->slot_ = i;
    objectsDirty_ = false;
  }
}

void Scene::DestroyNow(Component& c) {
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
  // Disable hooks first for the whole subtree, then destroy hooks, then delete.
  std::vector<GameObject*> subtree{&object};
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    for (Transform* child : subtree[i]->transform().children()) subtree.push_back(&child->gameObject());
  }
  for (GameObject* o : subtree) {
    for (const auto& c : o->components_) {
      StopAllRoutines(*c);
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
    }
  }
  for (GameObject* o : subtree) {
    for (const auto& c : o->components_) {
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      if (c->awoken_) c->OnDestroy();
      ForEachSystem([&](SceneSystem& s) { s.OnComponentDestroyed(*c); });
    }
    ForEachSystem([&](SceneSystem& s) { s.OnObjectDestroyed(*o); });
  }
  DeleteObject(object);
}

void Scene::DeleteObject(GameObject& object) {
  const std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) DeleteObject(child->gameObject());
  object.transform().DetachFromParent();
  for (const auto& c : object.components_) {
    if (c->slot_ < components_.size() && components_[c->slot_] == c.get()) components_[c->slot_] = nullptr;
  }
  componentsDirty_ = true;
  objectsDirty_ = true;
  if (object.slot_ < objects_.size() && objects_[object.slot_].get() == &object) objects_[object.slot_].reset();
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
  LoadSceneNow(pendingScene_, pendingAdditive_);
}

bool Scene::LoadSceneNow(const std::string& name, bool additive) {
  if (!loader_) {
    Debug::LogError("No scene loader is set; cannot load the scene " + name);
    return false;
  }
  if (!additive) {
    for (const auto& object : objects_) {
      if (object && !object->transform().parent() && !object->persistent_) Destroy(object.get());
    }
    FlushDestroyed();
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
