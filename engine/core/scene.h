#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_system.h"

namespace hl {

// The live world: owns every object, runs the fixed 60 Hz frame loop, keeps time,
// the timed routines, the random source and the services. The static facades (Time, Random,
// Input, ...) use the current scene: the one whose frame, hooks or teardown are running, and
// otherwise the newest live one. Scenes may end in any order.
class Scene {
 public:
  static constexpr double kFixedStep = 1.0 / 60.0;

  explicit Scene(std::uint64_t seed = 1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  static Scene& Current();
  static Scene* TryCurrent();

  // Objects.
  GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
  // Takes effect at the end of the frame; children go with their parent. Everything below the
  // object when its destruction starts goes with it, also a child that a destroy hook detaches
  // or moves elsewhere, and so do components and children that the hooks add: they wake as
  // usual, then get their disable and destroy hooks with the rest. Destroy hooks that keep
  // adding or destroying more are cut off after a few rounds (with a log line): what they
  // create from then on wakes only if it outlives the destruction.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Keeps a root object (and its children) alive across scene loads.
  void DontDestroyOnLoad(GameObject* object);
  // Every object in creation order. While the end-of-frame clean-up deletes objects, their
  // entries read as null until it ends.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // An active object by its path from the root, "Root/Child".
  GameObject* Find(std::string_view path) const;

  // The first component of type T on an active object, in creation order.
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& object : objects_) {
      if (!object || !object->activeInHierarchy()) continue;
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
      if (!object || !object->activeInHierarchy()) continue;
      for (T* t : object->GetComponents<T>()) found.push_back(t);
    }
    return found;
  }

  // Frame loop.
  void Step();
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }
  // Application notifications, delivered to every component on an active object.
  void Pause(bool paused);
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  // Time.
  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return static_cast<float>(kFixedStep); }
  float timeScale() const { return timeScale_; }
  // A scale that is not a finite number of zero or more is refused with a log line.
  void SetTimeScale(float scale);
  std::uint64_t frameCount() const { return frameCount_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  double realtimeSinceStartup() const;
  // Real time comes from this clock; by default it advances one fixed step per frame,
  // which keeps headless runs deterministic.
  void SetRealClock(std::function<double()> clock) { realClock_ = std::move(clock); }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  Rng& random() { return random_; }

  // While loading, wake-up and enable hooks wait until EndLoading, so that every object
  // of a scene file exists (and its fields are set) before the first of them wakes.
  void BeginLoading() { ++loadingDepth_; }
  void EndLoading();

  // Scene files.
  using SceneLoader = std::function<bool(Scene&, const std::string& name)>;
  void SetSceneLoader(SceneLoader loader) { loader_ = std::move(loader); }
  void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  int BuildIndexOf(std::string_view name) const;
  // Replaces (or adds to) the loaded scenes at the end of the frame. A replacing load destroys
  // every object not kept with DontDestroyOnLoad, also those that the destroy hooks create.
  void LoadScene(std::string name, bool additive = false);
  // Loads at once; false (with a log line) when the loader cannot load it. Called from inside
  // a hook (an update, a routine, a callback of the frame loop or of a load) it acts as
  // LoadScene instead: the load waits for the end of the frame, so nothing that is running is
  // freed under it, and the call returns true; a load that then fails is logged.
  bool LoadSceneNow(const std::string& name, bool additive = false);
  const std::string& activeSceneName() const { return activeSceneName_; }
  int activeSceneIndex() const { return BuildIndexOf(activeSceneName_); }
  // Raised with the name and build index of each loaded scene.
  Event<const std::string&, int> sceneLoaded;

  // Services, created on first use.
  template <class T>
  T& System() {
    const std::type_index key(typeid(T));
    for (auto& [type, system] : systems_) {
      if (type == key) return static_cast<T&>(*system);
    }
    systems_.emplace_back(key, std::make_unique<T>());
    return static_cast<T&>(*systems_.back().second);
  }

  // Timed routines.
  void StartRoutine(Component& owner, Routine routine);
  void StopAllRoutines(const Component& owner);
  std::size_t routineCount() const;

 private:
  friend class GameObject;
  friend class Component;

  struct RoutineEntry {
    Routine routine;
    Handle<Component> owner;
    bool cancelled = false;
  };

  void Register(Component& component);
  // Keeps the frame hooks' note of whether the component's object is active in step with it.
  void NoteActive(const Component& component, bool active);
  void AfterActivation(Component& component);
  void RunStarts();
  void RunUpdates(bool late);
  void RunRoutines();
  bool RoutineReady(const RoutineWait& wait) const;
  void FlushDestroyed();
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  void Unload(bool keepPersistent);
  void CompactRoutines();
  void CompactObjects();
  void ProcessSceneLoad();
  bool LoadNow(const std::string& name, bool additive);

  // Marks the time this scene's hooks may run: a scene load asked for then waits for the frame
  // end, and this scene is the current one for them, whichever scene is newest.
  class HookScope {
   public:
    explicit HookScope(Scene& scene);
    ~HookScope();
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

   private:
    Scene& scene_;
    Scene* outer_;
  };
  template <class F>
  void ForEachSystem(F&& f) {
    for (std::size_t i = 0; i < systems_.size(); ++i) f(*systems_[i].second);
  }

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order; null where deleted until compacted
  // Beside each of components_: which of Update and LateUpdate it still wants, so a frame
  // passes over the many components without either without reaching into them.
  std::vector<std::uint8_t> frameHooks_;
  // Something was added, enabled or activated since the last start pass.
  bool startsPending_ = false;
  // The log has said that Start hooks made more that starts than one pass takes.
  bool startsRunAwayReported_ = false;
  // Each object and component knows its slot in these lists; deleted ones leave a null
  // until the next compaction, so deleting many at once stays linear.
  std::vector<Handle<GameObject>> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;
  bool componentsDirty_ = false;
  bool objectsDirty_ = false;
  int loadingDepth_ = 0;
  int hookDepth_ = 0;
  std::vector<Handle<Component>> deferredActivations_;

  float deltaTime_ = 0.f;
  float timeScale_ = 1.f;
  std::uint64_t frameCount_ = 0;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  std::function<double()> realClock_;
  int targetFrameRate_ = -1;
  bool quitRequested_ = false;

  Rng random_;
  SceneLoader loader_;
  std::vector<std::string> buildList_;
  std::string activeSceneName_;
  std::string pendingScene_;
  bool pendingAdditive_ = false;
  bool scenePending_ = false;
};

// Conveniences in the spirit of the game's calls.
inline void Destroy(GameObject* object) {
  if (object) object->scene().Destroy(object);
}
inline void Destroy(Component* component) {
  if (component) component->scene().Destroy(component);
}

}  // namespace hl
