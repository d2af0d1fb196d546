#pragma once

#include <algorithm>

// A small island scene for the enemy and resource tests: the game manager, a sound-effect
// manager with no clips (so every effect played is a log line naming it), a passive hero (his
// own behaviour off, so only what the test does moves him) and the objects a test adds, built
// from the game's real templates.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <doctest/doctest.h>

#include "engine/audio/audio_clips.h"
#include "engine/content/component_registry.h"
#include "engine/content/resources.h"
#include "engine/content/scene_file.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "game/characters/character_components.h"
#include "game/characters/player.h"
#include "game/combat/combat_components.h"
#include "game/flow/game_manager.h"
#include "game/resources/resource_components.h"
#include "tests/game/all_components.h"
#include "tests/game/foundation/fresh_save.h"

namespace island_test {

inline bool Near(hl::Vec3 a, hl::Vec3 b, float tolerance = 1e-3f) { return glm::length(a - b) <= tolerance; }

inline void RegisterOnce() {
  static const bool registered = [] {
    game_test::RegisterAllComponents();
    // Entering a type twice is harmless; these tests need both lists whatever the game's holds.
    game::RegisterCharacterComponents(hl::ComponentRegistry::Instance());
    game::RegisterCombatComponents(hl::ComponentRegistry::Instance());
    game::RegisterResourceComponents(hl::ComponentRegistry::Instance());
    return true;
  }();
  (void)registered;
}

class IslandRig {
 public:
  // `objects`: the test's own objects, as entries of a scene file's "objects" list.
  explicit IslandRig(const std::string& objects, std::uint64_t seed = 11) : scene(seed) {
    RegisterOnce();
    hl::Resources::SetContentRoot(HL_SOURCE_DIR "/content");
    hl::AudioClips::SetAssetsRoot((file_.string() + ".no-audio"));
    const std::string text = std::string(R"json({"objects": [
      {"name": "Main Camera", "transform": {"position": [0, 20, -16]}},
      {"name": "Ground", "transform": {"scale": [200, 1, 200]},
       "components": [{"type": "BoxCollider", "fields": {"center": [0, -0.5, 0]}}]},
      {"name": "GameManager", "components": [{"type": "GameManager",
        "fields": {"mainCamera": "Main Camera", "treeCrashingBaseList": ["TreeBases/Tree0", "TreeBases/Tree1", "TreeBases/Tree2"]}}]},
      {"name": "TreeBases", "children": [
        {"template": "Prefabs/TreeCrashing/TreeCrashing0", "name": "Tree0", "active": false},
        {"template": "Prefabs/TreeCrashing/TreeCrashing1", "name": "Tree1", "active": false},
        {"template": "Prefabs/TreeCrashing/TreeCrashing2", "name": "Tree2", "active": false}]},
      {"name": "Audio", "components": [{"type": "SEManager"}]},
      {"name": "Hero", "id": "hero", "transform": {"position": [40, 0, 40]},
       "components": [{"type": "Player", "fields": {"enabled": false}}]})json") +
                             (objects.empty() ? "" : ",\n") + objects + "]}";
    std::ofstream(file_, std::ios::binary) << text;
    loaded = hl::LoadSceneFile(scene, file_.string());
    scene.Step();
  }
  ~IslandRig() {
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
    hl::AudioClips::SetAssetsRoot("assets");
  }
  IslandRig(const IslandRig&) = delete;
  IslandRig& operator=(const IslandRig&) = delete;

  void Seconds(float seconds) { scene.Step(static_cast<int>(std::lround(seconds * 60.f))); }
  // Steps until the scene clock reaches `time` seconds.
  void Until(double time) {
    while (scene.time() + 1e-6 < time) scene.Step();
  }

  hl::GameObject& Object(std::string_view path) const {
    hl::GameObject* found = scene.Find(path);
    REQUIRE_MESSAGE(found, path);
    return *found;
  }
  template <class T>
  T& Get(std::string_view path) const {
    T* found = Object(path).GetComponent<T>();
    REQUIRE_MESSAGE(found, path);
    return *found;
  }
  game::Player& hero() const { return Get<game::Player>("Hero"); }
  game::GameManager& manager() const { return Get<game::GameManager>("GameManager"); }

  // Live objects (active or not) named `name`.
  int CountNamed(std::string_view name) const {
    int count = 0;
    for (const auto& object : scene.objects()) {
      if (object && object->name() == name) ++count;
    }
    return count;
  }
  template <class T>
  std::vector<T*> All() const {
    std::vector<T*> found;
    for (const auto& object : scene.objects()) {
      if (!object) continue;
      for (T* t : object->GetComponents<T>()) found.push_back(t);
    }
    return found;
  }
  // The components of type T that were not in `before`. Compared by handle: a destroyed
  // component's address can come back for a new one, its handle never does.
  template <class T>
  std::vector<T*> AddedSince(const std::vector<hl::Handle<T>>& before) const {
    std::vector<T*> added;
    for (T* t : All<T>()) {
      if (std::find(before.begin(), before.end(), hl::Handle<T>(t)) == before.end()) added.push_back(t);
    }
    return added;
  }
  template <class T>
  std::vector<hl::Handle<T>> Handles() const {
    std::vector<hl::Handle<T>> handles;
    for (T* t : All<T>()) handles.emplace_back(t);
    return handles;
  }
  // How many times a sound effect was asked for (the rig loads no clips, so each is a line).
  std::size_t SoundsOf(const std::string& name) const { return log.Count(name + "という名前のSEがありません"); }

  FreshSave save;
  hl::LogCapture log;
  hl::Scene scene;
  bool loaded = false;

 private:
  std::filesystem::path file_ = std::filesystem::temp_directory_path() /
                                ("hl_island_" + std::to_string(::getpid()) + "_" + std::to_string(Counter()++) + ".json");
  static int& Counter() {
    static int counter = 0;
    return counter;
  }
};

}  // namespace island_test
