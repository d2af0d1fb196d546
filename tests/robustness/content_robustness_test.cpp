#include <doctest/doctest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/content/scene_file.h"
#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "game/game_components.h"
#include "tests/robustness/robustness_run.h"

namespace {

using namespace robustness;
namespace fs = std::filesystem;

// One field of every kind the loader reads.
struct RobustProbe : hl::Component {
  bool flag = false;
  int count = 0;
  float speed = 0.f;
  std::string label;
  hl::Vec2 size{0.f};
  hl::Vec3 offset{0.f};
  hl::Color tint;
  hl::Handle<hl::GameObject> target;
  hl::Handle<RobustProbe> peer;
  std::vector<int> ints;
  std::vector<float> floats;
  std::vector<std::string> names;
  std::vector<hl::Vec3> points;
  std::vector<hl::Handle<hl::GameObject>> targets;

  void Fields(hl::FieldVisitor& f) override {
    Component::Fields(f);
    f.Field("flag", flag);
    f.Field("count", count);
    f.Field("speed", speed);
    f.Field("label", label);
    f.Field("size", size);
    f.Field("offset", offset);
    f.Field("tint", tint);
    f.Field("target", target);
    f.Field("peer", peer);
    f.Field("ints", ints);
    f.Field("floats", floats);
    f.Field("names", names);
    f.Field("points", points);
    f.Field("targets", targets);
  }

  // Follows its references every frame, as game code does, so a bad one shows at once.
  void Update() override {
    if (target) offset = target->transform().position();
    if (peer) count = peer->count + 1;
    for (const auto& t : targets) {
      if (t) label = t->name();
    }
  }
};

constexpr const char* kCrate = R"json({
  "name": "Crate", "tag": "Respawn", "layer": 8,
  "transform": {"position": [0, 1, 0], "rotation": [0, 45, 0], "scale": [1, 2, 1]},
  "components": [
    {"type": "BoxCollider", "fields": {"center": [0, 0.5, 0], "size": [1, 1, 1], "isTrigger": true}},
    {"type": "RobustProbe", "fields": {"count": 5, "target": "#lid", "peer": "Crate/Lid", "targets": ["#lid", null]}}
  ],
  "children": [
    {"name": "Lid", "id": "lid", "components": [{"type": "RobustProbe", "fields": {"count": 1}}]},
    {"name": "Body", "active": false, "components": [{"type": "SphereCollider", "fields": {"radius": 0.5}}]}
  ]
})json";

constexpr const char* kBarrel = R"json({
  "name": "Barrel",
  "components": [
    {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0.1, "angularDrag": 0.05, "useGravity": true}},
    {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.2, "direction": 1}},
    {"type": "AudioSource", "fields": {"volume": 0.5, "pitch": 1.2, "loop": true}}
  ],
  "children": [{"template": "Prefabs/Robust/Crate", "name": "Inner", "transform": {"position": [0, 0.5, 0]}}]
})json";

constexpr const char* kFixtureScene = R"json({"objects": [
  {"name": "World", "tag": "Respawn", "layer": 3,
   "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "children": [
     {"name": "Hidden", "active": false, "children": [{"name": "Deep", "id": "deep"}]},
     {"name": "Walker", "components": [
       {"type": "CharacterController", "fields": {"center": [0, 1, 0], "radius": 0.3, "height": 1.8, "skinWidth": 0.02}},
       {"type": "RobustProbe", "fields": {
         "enabled": true, "flag": true, "count": 7, "speed": 2.5, "label": "hello", "size": [3, 4],
         "offset": [1, -2, 0.5], "tint": [0.5, 0.25, 1, 0.5], "target": "#deep", "peer": "Props/Inner",
         "ints": [1, 2, 3], "floats": [0.5, 1.5], "names": ["a", "b"], "points": [[1, 0, 0], [0, 1, 0]],
         "targets": ["World/Hidden/Deep", null, "#deep"]}}]}
   ]},
  {"template": "Prefabs/Robust/Crate"},
  {"template": "Prefabs/Robust/Barrel", "name": "Props", "active": true, "transform": {"position": [5, 0, 0]},
   "components": [{"type": "Rigidbody", "fields": {"isKinematic": true}}, {"type": "SphereCollider"}],
   "children": [{"name": "Glow"}]},
  {"name": "Ground", "transform": {"scale": [50, 1, 50]}, "components": [{"type": "BoxCollider"}]}
]})json";

// A template that places itself twice: unchecked, its copies double at every level.
constexpr const char* kSelfPlacing = R"json({"name": "Loop", "children": [
  {"template": "Prefabs/Robust/Mutant"}, {"template": "Prefabs/Robust/Mutant"}]})json";

// The game's own content and the fixtures above, in a scratch content root under the build folder.
class ContentRoot {
 public:
  ContentRoot() : previous_(hl::Resources::ContentRoot()), root_(WorkFolder() / "content") {
    static bool registered = false;
    if (!registered) {
      hl::ComponentRegistry& registry = hl::ComponentRegistry::Instance();
      hl::RegisterEngineComponents(registry);
      game::RegisterGameComponents(registry);
      registry.Register<RobustProbe>("RobustProbe");
      registered = true;
    }
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    fs::copy(fs::path(HL_SOURCE_DIR) / "content", root_, fs::copy_options::recursive);
    WriteFile(root_ / "Prefabs/Robust/Crate.json", kCrate);
    WriteFile(root_ / "Prefabs/Robust/Barrel.json", kBarrel);
    WriteFile(root_ / "scenes/RobustFixture.json", kFixtureScene);
    hl::Resources::SetContentRoot(root_.string());
  }
  ~ContentRoot() { hl::Resources::SetContentRoot(previous_); }
  ContentRoot(const ContentRoot&) = delete;
  ContentRoot& operator=(const ContentRoot&) = delete;

  const fs::path& path() const { return root_; }

  // Every scene file (the build list is not a scene) or every template file of the content.
  // Sorted by path: folder order differs between file systems, and a seed must mean one case.
  std::vector<std::string> Files(const char* folder) const {
    std::vector<fs::path> files;
    if (fs::exists(root_ / folder)) {
      for (const auto& entry : fs::recursive_directory_iterator(root_ / folder)) {
        if (entry.path().extension() == ".json" && entry.path().filename() != "build_list.json") {
          files.push_back(entry.path());
        }
      }
    }
    std::sort(files.begin(), files.end());
    std::vector<std::string> texts;
    for (const fs::path& file : files) texts.push_back(ReadFile(file));
    return texts;
  }

 private:
  std::string previous_;
  fs::path root_;
};

bool HasErrorNaming(const hl::LogCapture& log, const std::string& text) {
  for (const hl::LogEntry& entry : log.entries()) {
    if (entry.level == hl::LogLevel::Error && entry.message.find(text) != std::string::npos) return true;
  }
  return false;
}

// Far more objects than a file of this size describes come only from a template that places
// itself; the loader must have stopped that with an error naming the file.
std::string CheckGrowth(const hl::Scene& scene, const std::string& bytes, const hl::LogCapture& log,
                        const std::string& root) {
  if (scene.objects().size() <= 10000 + 4 * bytes.size() || HasErrorNaming(log, root)) return {};
  return std::to_string(scene.objects().size()) + " objects from a file of " + std::to_string(bytes.size()) +
         " bytes, and no error";
}

bool IsWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether the message names an object of the scene, as a word of its own or at the end of a path.
bool NamesAnObject(const hl::Scene& scene, const std::string& message) {
  for (const auto& object : scene.objects()) {
    if (!object || object->name().size() < 3) continue;
    const std::string& name = object->name();
    for (std::size_t at = message.find(name); at != std::string::npos; at = message.find(name, at + 1)) {
      const std::size_t end = at + name.size();
      if ((at == 0 || !IsWordByte(message[at - 1])) && (end == message.size() || !IsWordByte(message[end]))) {
        return true;
      }
    }
  }
  return false;
}

// Whether the message quotes a piece of the file itself, which the author can search for.
bool QuotesTheFile(const std::string& message, const std::string& bytes) {
  for (std::size_t open = message.find('"'); open != std::string::npos; open = message.find('"', open + 1)) {
    const std::size_t close = message.find('"', open + 1);
    if (close == std::string::npos) return false;
    const std::string quoted = message.substr(open + 1, close - open - 1);
    if (quoted.size() >= 3 && bytes.find(quoted) != std::string::npos) return true;
    open = close;
  }
  return false;
}

// Known to name no place yet, and let through until it does: the material's warning that its
// float names and values differ in number.
bool KnownUnplaced(const std::string& message) { return message.rfind("Material: ", 0) == 0; }

// Every warning and error names the content file or the object whose component complains, or
// quotes the text at fault, so the author can find it.
std::string CheckMessages(const hl::LogCapture& log, const std::string& root, const hl::Scene& scene,
                          const std::string& bytes) {
  for (const hl::LogEntry& entry : log.entries()) {
    if (entry.level == hl::LogLevel::Log) continue;
    if (entry.message.empty()) return "an empty log line";
    if (entry.message.find(root) == std::string::npos && !NamesAnObject(scene, entry.message) &&
        !QuotesTheFile(entry.message, bytes) && !KnownUnplaced(entry.message)) {
      return "a log line that names no file or object: " + entry.message;
    }
  }
  return {};
}

}  // namespace

TEST_CASE("robustness: scene files, damaged, are refused or load with messages naming the file, then play") {
  ContentRoot content;
  const Mutator mutator(content.Files("scenes"), Nesting::Json);
  Family family{"scene", ".json", 800, [&](const Case&) { return content.path() / "scenes/Mutant.json"; }};
  const std::string root = content.path().string();
  RunFamily(family, mutator, [&](const Case& c) -> std::string {
    hl::Resources::ClearCache();
    hl::LogCapture log;
    hl::Scene scene;
    const bool loaded = hl::LoadSceneFile(scene, c.file.string());
    if (!loaded && !HasErrorNaming(log, c.file.string())) {
      return "refused without an error naming the file" + WarningsOf(log);
    }
    if (std::string problem = CheckGrowth(scene, c.bytes, log, root); !problem.empty()) return problem;
    if (std::string problem = CheckMessages(log, root, scene, c.bytes); !problem.empty()) return problem;
    scene.Step(5);
    return {};
  });
}

TEST_CASE("robustness: template files, damaged, are refused or copied with messages naming the file, then play") {
  ContentRoot content;
  std::vector<std::string> seeds = content.Files("Prefabs");
  seeds.push_back(kSelfPlacing);
  const Mutator mutator(seeds, Nesting::Json);
  Family family{"template", ".json", 800, [&](const Case&) { return content.path() / "Prefabs/Robust/Mutant.json"; }};
  const std::string root = content.path().string();
  RunFamily(family, mutator, [&](const Case& c) -> std::string {
    hl::Resources::ClearCache();
    hl::LogCapture log;
    hl::Scene scene;
    const hl::Template loaded = hl::Resources::Load("Prefabs/Robust/Mutant");
    if (!loaded) {
      if (!HasErrorNaming(log, c.file.string())) return "refused without an error naming the file" + WarningsOf(log);
      return CheckMessages(log, root, scene, c.bytes);
    }
    // A copy at the top, one under another object and one placed by a scene file.
    hl::Instantiate(loaded);
    hl::GameObject* holder = scene.CreateGameObject("Holder");
    hl::Instantiate(loaded, hl::Vec3{1.f, 2.f, 3.f}, hl::Quat{1.f, 0.f, 0.f, 0.f}, &holder->transform());
    const fs::path placing = content.path() / "scenes/Placing.json";
    WriteFile(placing, R"json({"objects": [{"template": "Prefabs/Robust/Mutant", "name": "Placed",
      "components": [{"type": "RobustProbe", "fields": {"count": 2}}], "children": [{"name": "Extra"}]}]})json");
    if (!hl::LoadSceneFile(scene, placing.string())) return "a scene placing the template was refused";
    if (std::string problem = CheckGrowth(scene, c.bytes, log, root); !problem.empty()) return problem;
    if (std::string problem = CheckMessages(log, root, scene, c.bytes); !problem.empty()) return problem;
    scene.Step(5);
    return {};
  });
}
