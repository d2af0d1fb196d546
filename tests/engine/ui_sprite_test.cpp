/*
 * Checks the quads that sprites turn into: their corners, atlas coordinates, colours and areas,
 * and how the draw list handles full-screen covers. Most cases place one sprite at the canvas's
 * bottom-left corner, step a frame through Draw and read the quads back, so expected positions are
 * plain pixel numbers. The rest cover damaged or absent atlas data, where an error text, a
 * placeholder quad or a single log line is expected. The atlases are set through static calls on
 * UiAtlases and are shared beyond one fixture.
 */
#include <doctest/doctest.h>

#include <cmath>
#include <string>

#include "engine/log/debug.h"
#include "tests/engine/ui_support.h"

namespace {

using namespace hl;
using ui_test::Fixture;

struct Drawn {
  std::vector<UiQuad> quads;
};

// Steps one frame so that the list reflects the latest changes, then copies the quads out in item
// order. The copy stays valid when a later Draw rebuilds the list, as when a case compares two
// frames.
Drawn Draw(Fixture& f) {
  f.scene.Step();
  const UiDrawList& list = f.ui().drawList();
  Drawn drawn;
  for (const UiDrawItem& item : list.items)
    for (std::size_t i = 0; i < item.quadCount; ++i) drawn.quads.push_back(list.quads[item.firstQuad + i]);
  return drawn;
}

// Area of a quad's polygon (its corners in order), in square pixels.
float Area(const UiQuad& q) {
  // The shoelace sum gives twice the signed area. Its sign depends on the winding, so the absolute
  // value is taken, and a quad with two equal corners counts as a triangle.
  float twice = 0.f;
  for (int i = 0; i < 4; ++i) {
    const Vec3 a = q.corners[i], b = q.corners[(i + 1) % 4];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) * 0.5f;
}

// Overlapping quads count twice, so a total equal to the sprite's own area speaks against both
// gaps and overlaps.
float TotalArea(const Drawn& d) {
  float sum = 0.f;
  for (const UiQuad& q : d.quads) sum += Area(q);
  return sum;
}

// Anchor and pivot both sit at the bottom-left, so corner 0 is at (0, 0) and corner 2 equals the
// size. The object is named "Sprite", which lets cases find it again as "UI/Sprite".
UiSprite* SpriteElement(Fixture& f, const std::string& sprite, Vec2 size) {
  GameObject* e = f.Element("Sprite", size, {0.f, 0.f});
  e->GetComponent<UiRect>()->SetPivot({0.f, 0.f});
  auto* s = e->AddComponent<UiSprite>();
  s->SetSpriteName(sprite);
  return s;
}

}  // namespace

TEST_CASE("A simple sprite is one quad with its atlas rectangle and colour") {
  Fixture f;
  UiSprite* s = SpriteElement(f, "icon", {40.f, 20.f});
  s->SetColor({1.f, 0.5f, 0.25f, 0.8f});
  const Drawn d = Draw(f);
  REQUIRE(d.quads.size() == 1);
  const UiQuad& q = d.quads[0];
  CHECK(q.corners[2].x == doctest::Approx(40.f));
  CHECK(q.corners[2].y == doctest::Approx(20.f));
  // Bottom-left samples the picture's bottom-left: x 50, y 10 of the 100 x 100 atlas.
  CHECK(q.uv[0].x == doctest::Approx(0.5f));
  CHECK(q.uv[0].y == doctest::Approx(0.1f));
  CHECK(q.uv[2].x == doctest::Approx(0.7f));
  // The icon is the top 10 rows of the atlas, and v counts downwards, so its top edge is at v 0
  // and its right edge at u (50 + 20) / 100.
  CHECK(q.uv[2].y == doctest::Approx(0.f));
  CHECK(q.color.g == doctest::Approx(0.5f));
  CHECK(q.color.a == doctest::Approx(0.8f));
  CHECK_FALSE(q.solid);
}

TEST_CASE("A sliced sprite keeps its borders and stretches its middle") {
  Fixture f;
  UiSprite* s = SpriteElement(f, "panel", {200.f, 100.f});
  s->SetType("sliced");
  const Drawn d = Draw(f);
  // Three columns by three rows, listed from the bottom-left, which makes index 4 the middle.
  REQUIRE(d.quads.size() == 9);
  // Bottom-left corner: 10 wide, 5 high; the middle spans the rest.
  CHECK(d.quads[0].corners[2].x == doctest::Approx(10.f));
  CHECK(d.quads[0].corners[2].y == doctest::Approx(5.f));
  CHECK(d.quads[4].corners[0].x == doctest::Approx(10.f));
  CHECK(d.quads[4].corners[2].x == doctest::Approx(190.f));
  CHECK(d.quads[4].corners[2].y == doctest::Approx(95.f));
  CHECK(TotalArea(d) == doctest::Approx(200.f * 100.f));
  // The middle samples the picture's middle only.
  CHECK(d.quads[4].uv[0].x == doctest::Approx(0.2f));
  // The panel starts at x 10 and is 30 wide with borders of 10, so its middle runs from 20 to 30
  // of the 100 wide atlas.
  CHECK(d.quads[4].uv[2].x == doctest::Approx(0.3f));

  // Smaller than its borders: the borders shrink together.
  f.scene.Find("UI/Sprite")->GetComponent<UiRect>()->SetSize({10.f, 100.f});
  const Drawn small = Draw(f);
  // The side borders need 10 + 10 = 20 but the sprite is only 10 wide, so both are halved to 5.
  CHECK(small.quads[0].corners[2].x == doctest::Approx(5.f));
  CHECK(TotalArea(small) == doctest::Approx(10.f * 100.f));
}

TEST_CASE("Fill amounts show part of a sprite: horizontal, vertical and radial") {
  struct Case {
    const char* method;
    int origin;
    float amount;
    float area;  // of a 100 x 100 sprite
  };
  // In a square, 0.125 of a turn is 45 degrees and cuts a triangle of 50 x 50 / 2 = 1250; 0.625 is
  // half the sprite plus one such triangle, 6250. Area alone can't tell one origin from another,
  // so these rows check the amount and not the side it starts from.
  const Case cases[] = {
      {"horizontal", 0, 0.3f, 3000.f}, {"horizontal", 1, 0.75f, 7500.f}, {"vertical", 0, 0.5f, 5000.f},
      {"radial", 0, 0.25f, 2500.f},    {"radial", 2, 0.125f, 1250.f},    {"radial", 0, 0.625f, 6250.f}, {"radial", 0, 0.6f, 5908.f},  // 36 degrees past the half: 50 x 50 tan 36 / 2 more
      {"radial", 0, 1.f, 10000.f},     {"horizontal", 0, 0.f, 0.f},
  };
  for (const Case& c : cases) {
    CAPTURE(c.method);
    CAPTURE(c.amount);
    Fixture f;
    UiSprite* s = SpriteElement(f, "white", {100.f, 100.f});
    s->SetFillMethod(c.method);
    s->SetFillAmount(c.amount);
    // The tolerance is relative, which absorbs the rounding of 5908.2 to 5908. Approx also adds a
    // scale of 1, so the empty fill still has a small margin around 0.
    CHECK(TotalArea(Draw(f)) == doctest::Approx(c.area).epsilon(0.001));
  }
}

TEST_CASE("A horizontal fill cuts the picture, not only the quad") {
  Fixture f;
  UiSprite* s = SpriteElement(f, "icon", {40.f, 20.f});
  s->SetFillMethod("horizontal");
  s->SetFillAmount(0.5f);
  const Drawn d = Draw(f);
  REQUIRE(d.quads.size() == 1);
  CHECK(d.quads[0].corners[1].x == doctest::Approx(20.f));
  // Half of the 40 wide quad ends at 20, and half of the picture's u range from 0.5 to 0.7 ends at
  // 0.6. A u of 0.7 here would mean that the whole picture was squeezed into half the width.
  CHECK(d.quads[0].uv[1].x == doctest::Approx(0.6f));
}

TEST_CASE("A radial fill sweeps clockwise from the top") {
  Fixture f;
  UiSprite* s = SpriteElement(f, "white", {100.f, 100.f});
  s->SetFillMethod("radial");
  s->SetFillAmount(0.25f);
  const Drawn d = Draw(f);
  // The quarter from the top to the right lies in the upper right square.
  for (const UiQuad& q : d.quads)
    for (const Vec3& corner : q.corners) {
      // The centre is (50, 50) and y points up, so a counter-clockwise sweep would put corners at
      // x below 50. The margin allows for float rounding on the centre lines.
      CHECK(corner.x >= 50.f - 1e-3f);
      CHECK(corner.y >= 50.f - 1e-3f);
    }
}

TEST_CASE("A sprite the atlas lacks shows a placeholder and logs once") {
  Fixture f;
  LogCapture log;
  SpriteElement(f, "no_such_sprite", {30.f, 30.f});
  const Drawn d = Draw(f);
  REQUIRE(d.quads.size() == 1);
  // A solid quad takes its colour without a picture; red at 1 and green at 0 tell the placeholder
  // from the default tint.
  CHECK(d.quads[0].solid);
  CHECK(d.quads[0].color.r == doctest::Approx(1.f));
  CHECK(d.quads[0].color.g == doctest::Approx(0.f));
  // The move changes the sprite's geometry, so the second Draw has new work for the same absent
  // name and must still add no second line.
  f.scene.Find("UI/Sprite")->transform().SetLocalPosition({1.f, 0.f, 0.f});
  Draw(f);
  std::size_t lines = 0;
  // Only entries naming the sprite are counted, so unrelated log lines don't disturb the result.
  for (const LogEntry& entry : log.entries())
    if (entry.message.find("no_such_sprite") != std::string::npos) ++lines;
  CHECK(lines == 1);
}

TEST_CASE("Pixel-perfect sizing takes the picture's size") {
  Fixture f;
  UiSprite* s = SpriteElement(f, "icon", {1.f, 1.f});
  s->MakePixelPerfect();
  // The icon is 20 x 10 in the atlas, and that replaces the 1 x 1 the element was made with.
  CHECK(s->GetComponent<UiRect>()->size() == Vec2{20.f, 10.f});
}

TEST_CASE("Atlas files that are damaged are refused with a reason") {
  // In order: text that isn't JSON, no sprites entry, a negative width, a border of two numbers
  // where four are needed, and an atlas of zero width.
  const char* bad[] = {
      "not json",
      R"({"width": 10, "height": 10})",
      R"({"width": 10, "height": 10, "sprites": {"a": {"x": 0, "y": 0, "w": -1, "h": 2}}})",
      R"({"width": 10, "height": 10, "sprites": {"a": {"x": 0, "y": 0, "w": 1, "h": 2, "border": [1, 2]}}})",
      R"({"width": 0, "height": 10, "sprites": {}})",
  };
  for (const char* text : bad) {
    CAPTURE(text);
    std::string error;
    CHECK_FALSE(ParseSpriteAtlas(text, error));
    CHECK_FALSE(error.empty());
  }
  std::string error;
  // Glyph atlases are held to the same standard: an em of 0 is refused, and so is a glyph that
  // gives only its code.
  CHECK_FALSE(ParseGlyphAtlas(R"({"width": 8, "height": 8, "em": 0, "ascent": 1, "descent": 0, "glyphs": []})", error));
  CHECK_FALSE(ParseGlyphAtlas(R"({"width": 8, "height": 8, "em": 10, "ascent": 8, "descent": -2, "glyphs": [{"code": 65}]})", error));
}

TEST_CASE("A missing atlas file is one log line and every sprite a placeholder") {
  Fixture f;
  LogCapture log;
  // This has to follow the fixture, whose constructor puts the test sprites in place.
  UiAtlases::SetAssetsRoot("/nonexistent/assets");
  SpriteElement(f, "white", {10.f, 10.f});
  const Drawn d = Draw(f);
  REQUIRE(d.quads.size() == 1);
  CHECK(d.quads[0].solid);
  std::size_t lines = 0;
  for (const LogEntry& entry : log.entries())
    if (entry.message.find("/nonexistent/assets/UI/sprites.json") != std::string::npos) ++lines;
  CHECK(lines == 1);
  // The fixture's destructor restores only the screen size, so the test sprites are put back by
  // hand.
  UiAtlases::Use(ui_test::TestSprites());
}

TEST_CASE("An opaque picture over the whole screen covers the world and every item drawn before it") {
  struct Case {
    const char* what;
    const char* sprite;
    Vec2 anchorMax;  // of the cover, from the bottom-left corner
    float alpha;
    bool covered;
  };
  // Each failing row breaks one condition: alpha 0.55 lets the world through, "panel" isn't marked
  // opaque in the atlas, and an anchor at 0.95 leaves the top 96 of 1920 pixels open.
  const Case cases[] = {
      {"an opaque cover", "white", {1.f, 1.f}, 1.f, true},
      {"a dimming layer lets the world show", "white", {1.f, 1.f}, 0.55f, false},
      {"a picture with see-through pixels", "panel", {1.f, 1.f}, 1.f, false},
      {"a cover short of the top edge", "white", {1.f, 0.95f}, 1.f, false},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    Fixture f(1080, 1920);
    f.Element("Before", {50.f, 50.f})->AddComponent<UiSprite>()->SetSpriteName("icon");
    GameObject* cover = f.Element("Cover", {0.f, 0.f});
    // With a size of 0 the rectangle is exactly the span between its anchors, so {1, 1} fills the
    // canvas.
    cover->GetComponent<UiRect>()->SetAnchors({0.f, 0.f}, c.anchorMax);
    auto* picture = cover->AddComponent<UiSprite>();
    picture->SetSpriteName(c.sprite);
    picture->SetColor({0.1f, 0.1f, 0.2f, c.alpha});
    f.Element("Text", {50.f, 50.f}, Vec2{0.5f}, Vec3{0.f, 0.f, 0.f}, cover)->AddComponent<UiSprite>()->SetSpriteName("icon");
    f.scene.Step();
    const UiDrawList& list = f.ui().drawList();
    REQUIRE(list.items.size() == 3);
    CHECK(list.covered == c.covered);
    // All three items stay in the list, and firstShown is the index where drawing may begin.
    // "Before" is item 0 and the cover item 1, so a covering picture skips one item, and "Text",
    // the cover's child, still shows.
    CHECK(list.firstShown == (c.covered ? 1u : 0u));
  }
}
