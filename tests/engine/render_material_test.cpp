/*
 * Drives renderer materials through a live scene: named floats and the main texture's offset and
 * scale are set, read back and compared between renderers. The last case sends the same values
 * through JSON instead: a scene file is loaded, an object is instantiated from the live one, and
 * the copy is dumped back to JSON. LogCapture stands by wherever a refused or mismatched value has
 * to leave a log line.
 */
#include <doctest/doctest.h>

#include <nlohmann/json.hpp>

#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/instantiate.h"
#include "engine/content/scene_file.h"
#include "engine/content/state_dump.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/render/renderer.h"
#include "tests/engine/content_support.h"

using namespace hl;

TEST_CASE("material floats read back what was written, each renderer its own") {
  Scene scene;
  auto* bar = scene.CreateGameObject("Bar")->AddComponent<SpriteRenderer>();
  auto* ring = scene.CreateGameObject("Ring")->AddComponent<SpriteRenderer>();
  CHECK_FALSE(bar->material().HasFloat("_Cutoff"));
  CHECK(bar->material().GetFloat("_Cutoff") == 0.f);
  bar->material().SetFloat("_Cutoff", 0.75f);
  // Writing the same name twice replaces the value: 0.25 remains and floatNames lists _Cutoff
  // once.
  bar->material().SetFloat("_Cutoff", 0.25f);
  ring->material().SetFloat("_Arc2", 270.f);
  CHECK(bar->material().GetFloat("_Cutoff") == 0.25f);
  CHECK(bar->material().floatNames() == std::vector<std::string>{"_Cutoff"});
  CHECK_FALSE(ring->material().HasFloat("_Cutoff"));
  CHECK(ring->material().GetFloat("_Arc2") == 270.f);
  // Reached through the base type as the game's fields hold it.
  Renderer* asRenderer = bar->gameObject().GetComponent<Renderer>();
  // Looking up the base class has to find the very same component, so a write through one pointer
  // shows through the other.
  REQUIRE(asRenderer == bar);
  CHECK(asRenderer->material().GetFloat("_Cutoff") == 0.25f);
}

TEST_CASE("the main texture's offset and scale are kept; other texture names are refused") {
  Scene scene;
  auto* arrow = scene.CreateGameObject("Arrow")->AddComponent<MeshRenderer>();
  Material& material = arrow->material();
  CHECK(material.GetTextureScale("_MainTex") == Vec2(1.f));
  material.SetTextureOffset("_MainTex", {0.f, -0.4f});
  material.SetTextureScale("_MainTex", {1.f, 6.f});
  CHECK(material.GetTextureOffset("_MainTex") == Vec2(0.f, -0.4f));
  CHECK(material.mainTextureScale() == Vec2(1.f, 6.f));
  LogCapture log;
  material.SetTextureOffset("_BumpMap", {5.f, 5.f});
  CHECK(log.Contains("_BumpMap"));
  // The refused write must not spill into the main texture, and reading the refused name gives a
  // zero offset.
  CHECK(material.mainTextureOffset() == Vec2(0.f, -0.4f));
  CHECK(material.GetTextureOffset("_BumpMap") == Vec2(0.f));
}

TEST_CASE("a renderer's material loads from content, copies apart from the original and dumps") {
  // The component types have to be registered before loading, because the scene names them only as
  // text.
  RegisterEngineComponents(ComponentRegistry::Instance());
  content_test::ScratchContent content;
  const std::string file = content.Write("scenes/Bars.json", R"json({"objects": [
    {"name": "Bar", "components": [{"type": "SpriteRenderer", "fields": {
      "sprite": "bar_fill", "color": [0, 1, 0], "size": [2, 0.25], "shader": "Fill",
      "floatNames": ["_Cutoff"], "floatValues": [1], "textureOffset": [0.5, 0]}}]},
    {"name": "Short", "components": [{"type": "SpriteRenderer", "fields": {
      "floatNames": ["_Cutoff", "_Arc2"], "floatValues": [0.5]}}]}
  ]})json");
  Scene scene;
  LogCapture log;
  REQUIRE(LoadSceneFile(scene, file));
  auto* bar = content_test::ComponentAt<SpriteRenderer>(scene, "Bar");
  REQUIRE(bar);
  CHECK(bar->sprite() == "bar_fill");
  // The file gives three colour numbers; the missing alpha reads as 1.
  CHECK(bar->color() == Color{0.f, 1.f, 0.f, 1.f});
  CHECK(bar->size() == Vec2(2.f, 0.25f));
  CHECK(bar->material().shader() == "Fill");
  CHECK(bar->material().GetFloat("_Cutoff") == 1.f);
  CHECK(bar->material().mainTextureOffset() == Vec2(0.5f, 0.f));

  // Moves the live value away from the file's 1, so a copy reading 0.4 must come from the object
  // as it is now.
  bar->material().SetFloat("_Cutoff", 0.4f);
  auto* copy = Instantiate(&bar->gameObject())->GetComponent<SpriteRenderer>();
  REQUIRE(copy);
  CHECK(copy->material().GetFloat("_Cutoff") == 0.4f);
  copy->material().SetFloat("_Cutoff", 0.1f);
  CHECK(bar->material().GetFloat("_Cutoff") == 0.4f);
  const nlohmann::json dump = nlohmann::json::parse(ObjectStateJson(copy->gameObject()), nullptr, false);
  // Approx is needed because 0.1f widened to double is not the double 0.1.
  CHECK(dump["components"][0]["fields"]["floatValues"][0] == doctest::Approx(0.1));

  // Names without values read 0 rather than whatever lay beyond the list.
  auto* shorter = content_test::ComponentAt<SpriteRenderer>(scene, "Short");
  REQUIRE(shorter);
  CHECK(log.Contains("2 float names but 1 values"));
  // Names and values pair by position: _Cutoff takes the single 0.5, and _Arc2 still exists as a
  // name.
  CHECK(shorter->material().GetFloat("_Cutoff") == 0.5f);
  CHECK(shorter->material().HasFloat("_Arc2"));
  CHECK(shorter->material().GetFloat("_Arc2") == 0.f);
}
