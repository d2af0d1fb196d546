/*
 * Loads broken, oversized or self-copying content and checks that the engine stops at its limits,
 * logs what it refused and carries on. Scene cases write JSON into a ScratchContent, call
 * LoadSceneFile with a fault counter and read the messages from a LogCapture. Run-time cases go
 * through Resources::Load and Instantiate, whose faults are added to a count for the whole
 * process, so the tests compare it before and after. The last cases check which files and paths
 * Resources::Load accepts at all. A LogCapture has to exist before the call whose messages it is
 * to catch.
 */
#include <doctest/doctest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/content/instantiate.h"
#include "engine/content/load_limits.h"
#include "engine/content/resources.h"
#include "engine/content/scene_file.h"
#include "engine/log/debug.h"
#include "tests/engine/content_support.h"

using content_test::Probe;
using content_test::ScratchContent;

namespace {

// `levels` objects, each the only child of the one before.
std::string Chain(int levels) {
  std::string text;
  // Opens every level first, then closes them all: two levels give {"name": "n", "children":
  // [{"name": "n", "children": []}]}. At least one level is needed for the brackets to match.
  // Using loops keeps the test itself from recursing thousands deep.
  for (int i = 0; i < levels; ++i) text += R"json({"name": "n", "children": [)json";
  text += "]}";
  for (int i = 1; i < levels; ++i) text += "]}";
  return text;
}

// A template that places itself three times: left alone it would make 3^16 objects.
constexpr const char* kSwarm = R"json({"name": "Swarm", "children": [
  {"template": "Prefabs/Swarm"}, {"template": "Prefabs/Swarm"}, {"template": "Prefabs/Swarm"}]})json";

// Copies the template `copy` names `times` times as it wakes: a template holding one copies
// itself as it is copied.
struct Breeder : hl::Component {
  std::string copy;
  int times = 1;
  void Fields(hl::FieldVisitor& f) override {
    // The base class visits its own fields first; without this call they would be left out for
    // this component.
    Component::Fields(f);
    f.Field("copy", copy);
    f.Field("times", times);
  }
  // Runs while the outer Instantiate is still at work, so each copy starts a further one inside
  // it. Limits counted afresh for each call would never stop this.
  void Awake() override {
    for (int i = 0; i < times; ++i) hl::Instantiate(hl::Resources::Load(copy));
  }
};

std::size_t LiveObjects(const hl::Scene& scene) {
  std::size_t count = 0;
  // The scene's list can hold empty entries, so its size alone may be more than the number of
  // objects.
  for (const auto& object : scene.objects()) count += object ? 1 : 0;
  return count;
}

}  // namespace

TEST_CASE("hostile scene files are faults naming the file, the object and the field, in bounded time and memory") {
  // A case passes only if a single error message holds both names and field, along with the file
  // it came from.
  struct Case {
    const char* fault;
    std::string object;  // one entry of the scene's object list
    const char* names;   // the object the message names
    const char* field;
    // False where the fault uses up the limit for the whole load, so that nothing after it can be
    // made.
    bool restMade = true;  // the objects after it in the file
  };
  // The numbers sit just past what a type holds. 4294967296 is 2^32 and becomes 0 when cut to 32
  // bits, so the layer must be checked before it is narrowed. 3.5e38 and 1e39 fit a double but not
  // a float, whose largest value is about 3.4e38. 3000000000 is above 2147483647, the largest
  // 32-bit int.
  const Case cases[] = {
      {"empty name", R"json({"name": "", "components": [{"type": "Probe"}]})json", "top level", "\"name\""},
      {"empty name of a child", R"json({"name": "Bad", "children": [{"name": ""}]})json", "\"Bad\"", "\"name\""},
      {"name with a slash", R"json({"name": "Bad", "children": [{"name": "Good/Twin"}]})json", "\"Bad\"",
       "\"Good/Twin\""},
      {"nesting thousands deep", Chain(20000), "\"n/n/n", "nest deeper"},
      {"template placing itself three times", R"json({"name": "Bad", "children": [{"template": "Prefabs/Swarm"}]})json",
       "Swarm", "more than", false},
      {"layer above 31", R"json({"name": "Bad", "layer": 32})json", "\"Bad\"", "\"layer\""},
      {"negative layer", R"json({"name": "Bad", "layer": -1})json", "\"Bad\"", "\"layer\""},
      {"layer that wraps to 0", R"json({"name": "Bad", "layer": 4294967296})json", "\"Bad\"", "\"layer\""},
      {"float beyond range",
       R"json({"name": "Bad", "components": [{"type": "Probe", "fields": {"speed": 1e39}}]})json", "\"Bad\"",
       "\"speed\""},
      {"vector item beyond range",
       R"json({"name": "Bad", "components": [{"type": "Probe", "fields": {"offset": [0, 3.5e38, 0]}}]})json",
       "\"Bad\"", "\"offset\""},
      {"float list item beyond range",
       R"json({"name": "Bad", "components": [{"type": "Probe", "fields": {"floats": [1, 1e300]}}]})json", "\"Bad\"",
       "\"floats\""},
      {"colour beyond range",
       R"json({"name": "Bad", "components": [{"type": "Probe", "fields": {"tint": [1, 1, 1e39]}}]})json", "\"Bad\"",
       "\"tint\""},
      {"transform beyond range", R"json({"name": "Bad", "transform": {"scale": [1, 1e39, 1]}})json", "\"Bad\"",
       "\"scale\""},
      {"whole number beyond an int",
       R"json({"name": "Bad", "components": [{"type": "Probe", "fields": {"count": 3000000000}}]})json", "\"Bad\"",
       "\"count\""},
      {"template path that is not a text", R"json({"template": [[[[[[[[1]]]]]]]]})json", "copy of a template",
       "\"template\""},
  };
  for (const Case& c : cases) {
    const std::string fault = c.fault;
    CAPTURE(fault);
    ScratchContent content;
    // Written for every case, though only the self-placing one uses it.
    content.Write("Prefabs/Swarm.json", kSwarm);
    // Good comes after the bad object in the same list, so finding it shows that the load went on
    // past the fault.
    const std::string file =
        content.Write("scenes/Level.json", R"json({"objects": [)json" + c.object + R"json(, {"name": "Good"}]})json");
    hl::Scene scene;
    hl::LogCapture log;
    int faults = 0;
    // Faults do not make the load fail: it still returns true and reports them through the
    // counter.
    REQUIRE(hl::LoadSceneFile(scene, file, &faults));
    CHECK(faults >= 1);
    REQUIRE_FALSE(log.entries().empty());
    bool named = false;
    for (const hl::LogEntry& entry : log.entries()) {
      // A fault inside a template may name the template instead of the scene file, so either is
      // accepted.
      named = named || (entry.level == hl::LogLevel::Error && entry.message.find(c.names) != std::string::npos &&
                        entry.message.find(c.field) != std::string::npos &&
                        (entry.message.find(file) != std::string::npos ||
                         entry.message.find("Prefabs/Swarm") != std::string::npos));
    }
    CHECK(named);
    CHECK(LiveObjects(scene) <= static_cast<std::size_t>(hl::kMaxObjectsPerLoad));
    // Checked both ways: Good must be missing where the load is expected to have stopped.
    CHECK((scene.Find("Good") != nullptr) == c.restMade);
  }
}

TEST_CASE("a load shows its first faults and says, naming its file, that the rest are only counted") {
  ScratchContent content;
  std::string objects;
  // Each object has exactly one fault, its layer, so the number of objects is also the number of
  // faults.
  for (int i = 0; i < hl::kMaxFaultLines + 20; ++i) objects += std::string(i ? "," : "") + R"json({"layer": -1})json";
  const std::string file = content.Write("scenes/Faults.json", R"json({"objects": [)json" + objects + "]}");
  hl::Scene scene;
  hl::LogCapture log;
  int faults = 0;
  REQUIRE(hl::LoadSceneFile(scene, file, &faults));
  CHECK(faults == hl::kMaxFaultLines + 20);
  // The extra line is the closing note that further faults are only counted.
  CHECK(log.entries().size() == static_cast<std::size_t>(hl::kMaxFaultLines + 1));
  CHECK(log.entries().back().message == file + ": further faults of this load are counted but not shown");
}

TEST_CASE("copies of a template heavy with components stop at the component limit") {
  ScratchContent content;
  std::string heavy = R"json({"name": "Heavy", "components": [)json";
  // A hundred components in each copy reach the component limit with few objects, so the object
  // limit does not come into play first.
  for (int i = 0; i < 100; ++i) heavy += std::string(i ? ", " : "") + R"json({"type": "Peer"})json";
  content.Write("Prefabs/Heavy.json", heavy + "]}");
  // Ten copies more than fill the limit, so about a thousand components are too many.
  const int copies = hl::kMaxComponentsPerLoad / 100 + 10;
  std::string scene = R"json({"objects": [)json";
  for (int i = 0; i < copies; ++i) scene += std::string(i ? ", " : "") + R"json({"template": "Prefabs/Heavy"})json";
  const std::string file = content.Write("scenes/Level.json", scene + "]}");
  hl::Scene level;
  hl::LogCapture log;
  int faults = 0;
  REQUIRE(hl::LoadSceneFile(level, file, &faults));
  // Reaching the limit is one fault, however many components are dropped after it.
  CHECK(faults == 1);
  CHECK(log.Contains("more than " + std::to_string(hl::kMaxComponentsPerLoad) + " components"));
  CHECK(log.Contains("object \"Heavy\", component Peer"));
  std::size_t components = 0;
  for (const auto& object : level.objects()) components += object ? object->components().size() : 0;
  // Leaves room for one component on each object beyond those counted against the limit.
  CHECK(components <= static_cast<std::size_t>(hl::kMaxComponentsPerLoad) + level.objects().size());
}

TEST_CASE("objects stop at the depth limit; the levels above it are made") {
  ScratchContent content;
  const std::string file =
      content.Write("scenes/Level.json", R"json({"objects": [)json" + Chain(hl::kMaxObjectDepth + 1) + "]}");
  hl::Scene scene;
  hl::LogCapture log;
  int faults = 0;
  REQUIRE(hl::LoadSceneFile(scene, file, &faults));
  CHECK(faults == 1);
  CHECK(LiveObjects(scene) == static_cast<std::size_t>(hl::kMaxObjectDepth));
}

TEST_CASE("a layer from 0 to 31 and floats up to the largest a float holds load without a fault") {
  ScratchContent content;
  // Both ends of the layer range, and floats just inside the largest, about 3.4028e38, on either
  // side of zero.
  const std::string file = content.Write("scenes/Level.json", R"json({"objects": [
    {"name": "Low", "layer": 0},
    {"name": "High", "layer": 31, "components": [{"type": "Probe", "fields": {"speed": -3.4e38, "floats": [3.4e38]}}]}
  ]})json");
  hl::Scene scene;
  int faults = 0;
  REQUIRE(hl::LoadSceneFile(scene, file, &faults));
  CHECK(faults == 0);
  CHECK(scene.Find("High")->layer() == 31);
  Probe* probe = content_test::ComponentAt<Probe>(scene, "High");
  REQUIRE(probe);
  // An exact comparison: the number read from the file must narrow to the same float as the
  // literal.
  CHECK(probe->speed == -3.4e38f);
  CHECK(probe->floats == std::vector<float>{3.4e38f});
}

TEST_CASE("copying a template that places itself makes no more objects than one load may") {
  ScratchContent content;
  content.Write("Prefabs/Swarm.json", kSwarm);
  hl::Scene scene;
  hl::LogCapture log;
  // The count covers the whole process and may already have been raised by other tests, so only
  // its growth means anything.
  const int faultsBefore = hl::TemplateFaultsSoFar();
  // The result is not checked, since only the limits matter here.
  hl::Instantiate(hl::Resources::Load("Prefabs/Swarm"));
  CHECK(LiveObjects(scene) <= static_cast<std::size_t>(hl::kMaxObjectsPerLoad));
  CHECK(log.Contains("more than"));
  CHECK(hl::TemplateFaultsSoFar() > faultsBefore);
  // A step afterwards shows that the scene still runs with the cut-off tree in it.
  scene.Step();
}

TEST_CASE("a template whose copies copy it again as they wake stops at the nesting and object limits") {
  // One copy for each waking makes a single chain, which the nesting limit stops. Three copies
  // branch at every level, so the number made is held to the object limit instead.
  for (const int times : {1, 3}) {
    CAPTURE(times);
    ScratchContent content;
    // Has to come before the template is used, and the name must match the type given in the JSON
    // below.
    hl::ComponentRegistry::Instance().Register<Breeder>("Breeder");
    content.Write("Prefabs/Breeder.json", R"json({"name": "Breeder", "components": [{"type": "Breeder", "fields":
      {"copy": "Prefabs/Breeder", "times": )json" + std::to_string(times) + "}}]}");
    hl::Scene scene;
    hl::LogCapture log;
    const int faultsBefore = hl::TemplateFaultsSoFar();
    CHECK(hl::Instantiate(hl::Resources::Load("Prefabs/Breeder")) != nullptr);
    const std::size_t made = LiveObjects(scene);
    // Proves that the copies did breed; without this the upper bound would also hold if Awake
    // never ran.
    CHECK(made > 1);
    CHECK(made <= static_cast<std::size_t>(times == 1 ? hl::kMaxTemplateNesting : hl::kMaxObjectsPerLoad));
    CHECK(log.Contains("place itself"));
    CHECK(hl::TemplateFaultsSoFar() > faultsBefore);
    scene.Step();
  }
}

TEST_CASE("faults inside templates copied at run time are counted for the whole process") {
  ScratchContent content;
  // Two faults in one template: a layer above 31 and a field name that Probe does not have. This
  // is why the count must grow by exactly 2.
  content.Write("Prefabs/Odd.json",
                R"json({"name": "Odd", "layer": 99, "components": [{"type": "Probe", "fields": {"sped": 1}}]})json");
  content.Write("Prefabs/Fine.json",
                R"json({"name": "Fine", "components": [{"type": "Probe", "fields": {"speed": 1}}]})json");
  hl::Scene scene;
  hl::LogCapture log;
  const int before = hl::TemplateFaultsSoFar();
  // The faultless template goes first, to show that copying alone does not raise the count.
  REQUIRE(hl::Instantiate(hl::Resources::Load("Prefabs/Fine")));
  CHECK(hl::TemplateFaultsSoFar() == before);
  // The copy is still made, as a scene with faults still loads.
  REQUIRE(hl::Instantiate(hl::Resources::Load("Prefabs/Odd")));
  CHECK(hl::TemplateFaultsSoFar() == before + 2);
  CHECK(log.Contains("\"layer\""));
  CHECK(log.Contains("\"sped\""));
}

TEST_CASE("a template path that is not there at run time makes nothing, says which, and the game goes on") {
  ScratchContent content;
  hl::Scene scene;
  // Lets the test show that failed copies leave the objects already in the scene alone.
  scene.CreateGameObject("Keeper");
  hl::LogCapture log;
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Load gives an empty template on each attempt and Instantiate complains each time, but the
    // missing file is logged only once: 1 + 3 = 4 lines.
    CHECK(hl::Instantiate(hl::Resources::Load("Prefabs/Gone"), {1, 2, 3}, hl::Quat{1, 0, 0, 0}) == nullptr);
  }
  // One line for the missing file, then one for each attempt.
  CHECK(log.entries().size() == 4);
  CHECK(log.Count(hl::LogLevel::Error,
                  "Instantiate: the template \"Prefabs/Gone\" is empty (it did not load); nothing is made") == 3);
  CHECK(LiveObjects(scene) == 1);
  scene.Step();
  CHECK(scene.Find("Keeper"));
}

TEST_CASE("a content file that is a pipe, a device or too large is refused at once, naming the file") {
  struct Case {
    const char* name;
    // Makes the odd file at the given path, where nothing may exist yet.
    std::function<void(const std::string&)> make;
    const char* why;
  };
  const Case cases[] = {
      // The browser build's file system has no pipes: it makes a plain file.
#ifndef __EMSCRIPTEN__
      {"a pipe", [](const std::string& file) { REQUIRE(mkfifo(file.c_str(), 0644) == 0); }, "is not a file"},
#endif
      {"a device", [](const std::string& file) { std::filesystem::create_symlink("/dev/zero", file); },
       "is not a file"},
      {"too large",
       [](const std::string& file) {
         // The two bytes are then stretched by size alone to one byte over the limit, so the test
         // need not write out a large body.
         std::ofstream(file) << "{}";
         std::filesystem::resize_file(file, hl::kMaxContentFileBytes + 1);
       },
       "too large"},
  };
  for (const Case& c : cases) {
    const std::string name = c.name;
    CAPTURE(name);
    ScratchContent content;
    // Used to get the path and to have its folder made. The file is removed again because mkfifo
    // and create_symlink both fail when the name is taken.
    const std::string file = content.Write("Prefabs/Odd.json", "");
    std::filesystem::remove(file);
    c.make(file);
    hl::LogCapture log;
    // The refusal has to come before any reading: opening a pipe that has no writer would block,
    // and /dev/zero never ends.
    CHECK_FALSE(hl::Resources::Load("Prefabs/Odd"));
    CHECK(log.Contains(file));
    CHECK(log.Contains(c.why));
  }
}

TEST_CASE("a template path that leaves the content folder is refused, even when the file exists") {
  ScratchContent content;
  content.Write("Prefabs/Inner.json", R"json({"name": "Inner"})json");
  // The plain path loads, so the refusals below are due to how a path is written and not to a
  // missing file.
  REQUIRE(hl::Resources::Load("Prefabs/Inner"));
  // The full path of the same file, without its ending, just as Load takes its paths.
  const std::string outside = content.root() + "/Prefabs/Inner";
  // Several of these lead back to the file that exists, so it is the text of the path that is
  // judged and not where it ends up. A doubled slash, a backslash, a trailing slash and an empty
  // path are refused with the same message.
  for (const std::string& path : {std::string("Prefabs/../Prefabs/Inner"), std::string("./Prefabs/Inner"), outside,
                                  std::string("Prefabs//Inner"), std::string("Prefabs\\Inner"), std::string("Prefabs/"),
                                  std::string("")}) {
    CAPTURE(path);
    hl::LogCapture log;
    CHECK_FALSE(hl::Resources::Load(path));
    CHECK(log.Contains("inside the content folder"));
  }
}
