/*
 * Checks the one-line text form of a look part, from parsing to use in a template. Text that reads
 * becomes a LookPart; text that does not gives no part and an exact message. A MeshRenderer keeps
 * both the parsed parts and the texts as written, so copies and dumps retain even a text that
 * produced no part.
 */
#include <doctest/doctest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/content/engine_components.h"
#include "engine/content/instantiate.h"
#include "engine/content/resources.h"
#include "engine/content/state_dump.h"
#include "engine/core/scene.h"
#include "engine/log/debug.h"
#include "engine/render/look.h"
#include "engine/render/renderer.h"
#include "tests/engine/content_support.h"

using namespace hl;

namespace {

// The hex byte 80 is 128, which is slightly more than half of 255.
constexpr float k80 = 128.f / 255.f;

}  // namespace

TEST_CASE("a look part reads its shape, size, placement, turn and colour") {
  struct Case {
    const char* text;
    LookPart part;
  };
  // No size means 1 on each axis, one number fills all three, and two give width and height with
  // the width used again for depth: "0.3 2" becomes 0.3, 2, 0.3. Clauses may change places, extra
  // spaces are ignored, and a missing colour equals #ffffff.
  const Case cases[] = {
      {"box", {Primitive::Box, Vec3(1.f), Vec3(0.f), Vec3(0.f), Color{}}},
      {"sphere 0.5", {Primitive::Sphere, Vec3(0.5f), Vec3(0.f), Vec3(0.f), Color{}}},
      {"cylinder 0.3 2 at 0 1 0 #808000",
       {Primitive::Cylinder, {0.3f, 2.f, 0.3f}, {0.f, 1.f, 0.f}, Vec3(0.f), Color{k80, k80, 0.f, 1.f}}},
      {"  cone 1 2 3   rot 90 0 -45  at 1 2 3 #FF000080 ",
       {Primitive::Cone, {1.f, 2.f, 3.f}, {1.f, 2.f, 3.f}, {90.f, 0.f, -45.f}, Color{1.f, 0.f, 0.f, k80}}},
      {"capsule #ffffff at -1.5 0 2", {Primitive::Capsule, Vec3(1.f), {-1.5f, 0.f, 2.f}, Vec3(0.f), Color{}}},
      {"plane 10 0 10", {Primitive::Plane, {10.f, 0.f, 10.f}, Vec3(0.f), Vec3(0.f), Color{}}},
  };
  for (const Case& c : cases) {
    CAPTURE(c.text);
    std::string why;
    const std::optional<LookPart> part = ParseLookPart(c.text, why);
    REQUIRE(part);
    CHECK(part->shape == c.part.shape);
    CHECK(part->size == c.part.size);
    CHECK(part->offset == c.part.offset);
    CHECK(part->rotation == c.part.rotation);
    CHECK(part->color.r == doctest::Approx(c.part.color.r));
    CHECK(part->color.g == doctest::Approx(c.part.color.g));
    CHECK(part->color.b == doctest::Approx(c.part.color.b));
    CHECK(part->color.a == doctest::Approx(c.part.color.a));
  }
}

TEST_CASE("a look part that does not read says why") {
  struct Case {
    const char* text;
    const char* why;
  };
  // At most three sizes are taken, so a fourth number is reported as unexpected. 1e40 does not fit
  // a float and is refused instead of becoming infinity.
  const Case cases[] = {
      {"", "empty part"},
      {"pyramid 1", "unknown shape \"pyramid\""},
      {"box 1 2 3 4", "unexpected \"4\""},
      {"box -1", "negative size"},
      {"box at 1 2", "\"at\" needs three numbers"},
      {"box rot 1 x 2", "\"rot\" needs three numbers"},
      {"box at 1 2 3 at 4 5 6", "\"at\" given twice"},
      {"box #12345", "bad colour \"#12345\""},
      {"box #gg0000", "bad colour \"#gg0000\""},
      {"box #ff0000 #00ff00", "colour given twice"},
      {"box big", "unexpected \"big\""},
      {"box 1e40", "unexpected \"1e40\""},
  };
  for (const Case& c : cases) {
    CAPTURE(c.text);
    std::string why;
    CHECK_FALSE(ParseLookPart(c.text, why));
    CHECK(why == c.why);
  }
}

TEST_CASE("a template's look loads, leaves out parts that do not read, copies and dumps as written") {
  RegisterEngineComponents(ComponentRegistry::Instance());
  content_test::ScratchContent content;
  // The fourth part names an unknown shape on purpose, so the renderer ends up with three parts
  // but four texts.
  content.Write("Prefabs/Tomato.json", R"json({
    "name": "Tomato", "components": [{"type": "MeshRenderer", "fields": {"parts": [
      "cylinder 0.1 0.8 at 0 0.4 0 #2e7d32", "sphere 0.6 at 0 0.9 0 #2e7d32",
      "sphere 0.2 at 0.25 0.7 0.1 #d32f2f", "leaf 1"]}}]
  })json");
  Scene scene;
  // Capturing starts before the template is loaded, so the warning raised on the way is caught.
  LogCapture log;
  GameObject* plant = Instantiate(Resources::Load("Prefabs/Tomato"));
  REQUIRE(plant);
  const auto* look = plant->GetComponent<MeshRenderer>();
  REQUIRE(look);
  REQUIRE(look->parts().size() == 3);
  CHECK(look->parts()[2].shape == Primitive::Sphere);
  CHECK(look->parts()[2].offset == Vec3(0.25f, 0.7f, 0.1f));
  CHECK(look->partTexts().size() == 4);
  CHECK(log.Count(LogLevel::Warning, "MeshRenderer on 'Tomato': part \"leaf 1\" left out: unknown shape \"leaf\"") == 1);

  GameObject* second = Instantiate(plant);
  REQUIRE(second);
  const auto* copied = second->GetComponent<MeshRenderer>();
  REQUIRE(copied);
  // The copy is compared with the first plant's parsed parts, while the dump below is compared
  // with the written texts.
  CHECK(copied->parts() == look->parts());
  const nlohmann::json dump = nlohmann::json::parse(ObjectStateJson(*second), nullptr, false);
  CHECK(dump["components"][0]["fields"]["parts"][3] == "leaf 1");
  CHECK(dump["components"][0]["fields"]["parts"].size() == 4);

  // Dumping again neither changes the look nor reports its faults again.
  log.Clear();
  // The result is dropped; the call matters only for what it might log or change.
  ObjectStateJson(*second);
  CHECK(log.entries().empty());
  CHECK(copied->parts().size() == 3);
}
