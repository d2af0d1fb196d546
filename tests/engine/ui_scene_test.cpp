/*
 * Loads interface scenes from JSON in a temporary file and checks the result: the dumped layout, a
 * tap reaching a button's listener, and the faults reported for a button's message. Both cases use
 * the process-wide component registry, which has to know a type before a file that names it is
 * loaded. The first case runs on the shared fixture's screen and atlases, the second on a bare
 * scene with the log captured.
 */
#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <unistd.h>

#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/scene_file.h"
#include "engine/log/debug.h"
#include "engine/ui/ui_tweener.h"
#include "tests/engine/ui_support.h"

namespace {

using namespace hl;

// The path depends only on the process id, so two live SceneFile objects would share one file. The
// loop below keeps to one at a time because its object dies at the end of each round.
struct SceneFile {
  std::filesystem::path path;
  explicit SceneFile(const std::string& text) {
    path = std::filesystem::temp_directory_path() / ("harborlight-ui-" + std::to_string(::getpid()) + ".json");
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // loader opens the path.
    std::ofstream(path) << text;
  }
  ~SceneFile() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

// A title screen as the scenes write it: a canvas, a stretched cover, a button with its
// picture, state sprites and a caption, and a tweener.
constexpr const char* kTitle = R"({"objects": [
  {"name": "UI", "components": [{"type": "UiCanvas", "fields": {"referenceSize": [640, 1136], "scaleMode": "fit"}}],
   "children": [
    {"name": "Cover", "components": [
      {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
      {"type": "UiSprite", "fields": {"sprite": "white", "color": [0, 0, 0, 0.5], "raycastTarget": false}}]},
    {"name": "Sound", "transform": {"position": [0, -200, 0]}, "components": [
      {"type": "UiRect", "fields": {"size": [120, 60], "depth": 2}},
      {"type": "UiSprite", "fields": {"sprite": "btn_on", "type": "sliced"}},
      {"type": "UiButton", "fields": {"normalSprite": "btn_off", "pressedColor": [0.5, 0.5, 0.5, 1]}},
      {"type": "UiTweenScale", "fields": {"from": [0, 0, 0], "to": [1, 1, 1], "duration": 0.25, "curve": "OutBack", "playOnEnable": false}}],
     "children": [
      {"name": "Caption", "components": [
        {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1], "size": [0, 30]}},
        {"type": "UiLabel", "fields": {"text": "Sound", "fontSize": 20, "alignment": "Top", "wrap": false, "clip": true, "outline": true}}]}]}]}
]})";

}  // namespace

TEST_CASE("Interface elements load from a scene file with their fields") {
  ComponentRegistry& registry = ComponentRegistry::Instance();
  // Other cases in the same process may have filled the registry already, so registration depends
  // on what it holds.
  if (!registry.Contains("UiCanvas")) RegisterEngineComponents(registry);
  ui_test::Fixture f;
  // The fixture's own canvas is also called "UI", the root name in kTitle. Switched off, it stays
  // out of the dump and the tap.
  f.canvasObject->SetActive(false);
  SceneFile file(kTitle);
  int faults = 0;
  REQUIRE(LoadSceneFile(f.scene, file.path.string(), &faults));
  CHECK(faults == 0);
  f.scene.Step();
  const std::string dump = f.ui().DumpJson();
  CHECK(dump.find(R"("path": "UI/Cover", "kind": "sprite", "rect": [0, 0, 640, 1136], "sprite": "white", "alpha": 0.5})") !=
        std::string::npos);
  // The centre is (320, 568 - 200) = (320, 368), so a 120 x 60 box starts at (260, 338), counted
  // from the bottom-left. The sprite shown is the button's normalSprite, which replaces the btn_on
  // set on the UiSprite.
  CHECK(dump.find(R"("path": "UI/Sound", "kind": "button", "rect": [260, 338, 120, 60], "sprite": "btn_off", "interactable": true, "alpha": 1})") !=
        std::string::npos);
  // Anchored to the button's bottom edge with its pivot at the top, the caption hangs below it:
  // its top is at 338 and its bottom at 338 - 30 = 308. A width of 0 between stretched anchors
  // means the button's 120.
  CHECK(dump.find(R"("path": "UI/Sound/Caption", "kind": "label", "rect": [260, 308, 120, 30], "text": "Sound", "color": [1, 1, 1], "outline": [0, 0, 0], "alpha": 1})") !=
        std::string::npos);
  // The button sits above the cover (depth 2), so a tap on it is its click.
  GameObject* sound = f.scene.Find("UI/Sound");
  REQUIRE(sound);
  int clicks = 0;
  sound->GetComponent<UiButton>()->onClick.Add([&] { ++clicks; });
  // This is the button's centre. Tap steps two frames, so the click has been delivered when it
  // returns.
  f.Tap({320.f, 368.f});
  CHECK(clicks == 1);
  auto* tween = sound->GetComponent<UiTweenScale>();
  REQUIRE(tween);
  CHECK_FALSE(tween->playing());
  CHECK(tween->duration() == doctest::Approx(0.25f));
}

namespace {

// A screen's manager taking the two messages its buttons send.
struct Pager : Component, UiMessageHandler {
  bool open = false;
  void Open() { open = true; }
  void Close() { open = false; }
  std::span<const Message> UiMessages() const override {
    // The returned span only points at the table, so the table needs static storage to outlive the
    // call.
    static constexpr Message messages[] = {{"Open", RunUiMessage<Pager, &Pager::Open>},
                                           {"Close", RunUiMessage<Pager, &Pager::Close>}};
    return messages;
  }
};

}  // namespace

TEST_CASE("A button's message is checked against the handlers on its target when the file loads") {
  ComponentRegistry& registry = ComponentRegistry::Instance();
  if (!registry.Contains("UiCanvas")) RegisterEngineComponents(registry);
  if (!registry.Contains("Pager")) registry.Register<Pager>("Pager");
  struct Case {
    const char* what;
    const char* button;  // the button's fields
    const char* fault;   // what the one fault names, or null for none
  };
  const Case cases[] = {
      {"a listed message", R"("messageTarget": "Pages", "message": "Close")", nullptr},
      {"no message at all", R"("messageTarget": "Pages")", nullptr},
      {"a typo", R"("messageTarget": "Pages", "message": "Opne")", "\"Opne\" is not a message any component on \"Pages\""},
      {"a target without handlers", R"("messageTarget": "Empty", "message": "Open")", "on \"Empty\""},
      {"a message without a target", R"("message": "Open")", "no messageTarget"},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    Scene scene;
    LogCapture log;
    // "Pages" carries the Pager, "Empty" has no components, and each case's fields are pasted into
    // the button on "Next".
    SceneFile file(std::string(R"({"objects": [{"name": "Pages", "components": [{"type": "Pager"}]}, {"name": "Empty"},
      {"name": "Next", "components": [{"type": "UiButton", "fields": {)") + c.button + "}}]}]}");
    int faults = 0;
    REQUIRE(LoadSceneFile(scene, file.path.string(), &faults));
    CHECK(faults == (c.fault ? 1 : 0));
    // The checks below search for c.fault, which must not be null there.
    if (!c.fault) continue;
    REQUIRE(log.entries().size() == 1);
    const std::string& line = log.entries().front().message;
    CHECK(line.find(file.path.string()) != std::string::npos);
    CHECK(line.find("object \"Next\"") != std::string::npos);
    CHECK(line.find("field \"message\"") != std::string::npos);
    CHECK(line.find(c.fault) != std::string::npos);
  }
}
