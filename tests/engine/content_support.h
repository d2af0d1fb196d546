/*
 * Gives the content tests their component types and a temporary content folder. Creating a
 * ScratchContent points the global content root at a new directory and registers the types in the
 * shared registry, so it has to come before any load in a test. Tests then write JSON through it,
 * load that, and read back the fields and the values Probe recorded as it woke. Its destructor
 * puts the earlier root back.
 */
#pragma once

// Component types and a scratch content folder shared by the content tests.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/content/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace content_test {

// The tolerance is an absolute distance, which allows for the rounding of angles and positions
// that went through a rotation.
inline bool Near(hl::Vec3 a, hl::Vec3 b) { return glm::length(a - b) < 1e-4f; }

struct Peer : hl::Component {
  int value = 0;
  void Fields(hl::FieldVisitor& f) override {
    // The base call makes the fields of Component itself visible to the visitor too; without it
    // only the ones named here would load.
    Component::Fields(f);
    f.Field("value", value);
  }
};

// The gap at 1 is useful: value and position differ, so a loader that mixed them up would be
// caught.
enum class Mood { Calm = 0, Angry = 2 };

// One field of every kind, and what it saw when it woke.
struct Probe : hl::Component {
  bool flag = false;
  int count = 0;
  float speed = 0.f;
  std::string label;
  hl::Vec2 size{0.f};
  hl::Vec3 offset{0.f};
  hl::Color tint;
  Mood mood = Mood::Calm;
  hl::Handle<hl::GameObject> target;
  hl::Handle<Peer> peer;
  std::vector<int> ints;
  std::vector<float> floats;
  std::vector<std::string> names;
  std::vector<hl::Vec3> points;
  std::vector<hl::Handle<hl::GameObject>> targets;
  std::vector<hl::Handle<Peer>> peers;

  int awakeCalls = 0;
  // -1 tells "never woke" apart from "woke with a count of 0".
  int countAtAwake = -1;
  std::string targetAtAwake;
  int peerValueAtAwake = -1;

  void Fields(hl::FieldVisitor& f) override {
    Component::Fields(f);
    f.Field("flag", flag);
    f.Field("count", count);
    f.Field("speed", speed);
    f.Field("label", label);
    f.Field("size", size);
    f.Field("offset", offset);
    f.Field("tint", tint);
    f.Field("mood", mood);
    f.Field("target", target);
    f.Field("peer", peer);
    f.Field("ints", ints);
    f.Field("floats", floats);
    f.Field("names", names);
    f.Field("points", points);
    f.Field("targets", targets);
    f.Field("peers", peers);
  }

  // Copies the state as it is at this moment, so a test can tell fields set before waking from
  // fields set after. Both handles are tested before use because either may be empty.
  void Awake() override {
    ++awakeCalls;
    countAtAwake = count;
    targetAtAwake = target ? target->name() : "";
    peerValueAtAwake = peer ? peer->value : -1;
  }
};

// Never registered: stands for a type the content does not know.
struct Unlisted : hl::Component {};

inline void RegisterTestComponents() {
  // This registry is shared by the whole process and filled again for each ScratchContent, which
  // works because repeating a name with the same type is silent.
  hl::ComponentRegistry& registry = hl::ComponentRegistry::Instance();
  registry.Register<Probe>("Probe");
  registry.Register<Peer>("Peer");
}

// A fresh content root for one test; removed with everything in it afterwards.
class ScratchContent {
 public:
  ScratchContent() : previous_(hl::Resources::ContentRoot()) {
    // The process id keeps test runs in parallel apart, and the counter keeps folders within one
    // run apart, ending in _0, _1 and so on.
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("hl_content_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(root_);
    hl::Resources::SetContentRoot(root_.string());
    RegisterTestComponents();
  }
  // The old root is restored before the folder goes, so the global root doesn't name a deleted
  // directory. The error_code overload reports failure without throwing, which matters in a
  // destructor.
  ~ScratchContent() {
    hl::Resources::SetContentRoot(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  // A copy would remove the same folder and reset the root a second time.
  ScratchContent(const ScratchContent&) = delete;
  ScratchContent& operator=(const ScratchContent&) = delete;

  // Writes `text` to the content file at `relative` ("scenes/Level.json").
  std::string Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when its path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }
  std::string root() const { return root_.string(); }

 private:
  std::string previous_;
  std::filesystem::path root_;
};

// Gives null when the path finds no object, so check the result before using it.
template <class T>
T* ComponentAt(hl::Scene& scene, const char* path) {
  hl::GameObject* object = scene.Find(path);
  return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace content_test
