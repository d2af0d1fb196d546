#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "engine/log/debug.h"
#include "engine/ui/ui_text.h"
#include "tests/engine/ui_support.h"

namespace {

using namespace hl;

// The lines of a layout, as the characters on each (glyph baselines tell the lines apart).
std::vector<std::u32string> Lines(const TextLayout& layout) {
  std::vector<std::u32string> lines;
  float lastTop = 1e9f;
  for (const PlacedGlyph& g : layout.glyphs) {
    if (lines.empty() || g.max.y < lastTop - 0.5f) lines.emplace_back();
    lastTop = g.max.y;
    lines.back() += g.code;
  }
  return lines;
}

UiTextStyle Style(float size, bool wrap, bool clip, UiHAlign h = UiHAlign::Left, UiVAlign v = UiVAlign::Top) {
  UiTextStyle style;
  style.fontSize = size;
  style.wrap = wrap;
  style.clip = clip;
  style.hAlign = h;
  style.vAlign = v;
  return style;
}

}  // namespace

TEST_CASE("Text wraps at spaces, between Japanese characters, and inside words too long for a line") {
  const GlyphAtlas atlas = ui_test::TestGlyphs();
  struct Case {
    const char* text;
    float width;
    std::vector<std::u32string> lines;
  };
  const Case cases[] = {
      {"ab cd ef", 20.f, {U"ab", U"cd", U"ef"}},           // "ab cd" is 23 wide
      {"ab cd ef", 30.f, {U"abcd", U"ef"}},                // spaces draw nothing
      {"abcdefgh", 20.f, {U"abcd", U"efgh"}},              // no space: breaks where it must
      {"ab\ncd", 100.f, {U"ab", U"cd"}},                   // a line break
      {"あいあい。", 40.f, {U"あいあ", U"い。"}},         // the full stop never starts a line
      {"あいあい", 25.f, {U"あい", U"あい"}},
  };
  for (const Case& c : cases) {
    CAPTURE(c.text);
    const TextLayout layout = LayoutText(atlas, DecodeUtf8(c.text), Style(10.f, true, false), {c.width, 100.f});
    CHECK(Lines(layout) == c.lines);
  }
}

TEST_CASE("Japanese breaks by its rules: no small kana, marks or closing brackets first, no opening bracket last") {
  // Every character 10 wide, so a width of 40 holds four.
  std::string glyphs;
  for (const char32_t c : DecodeUtf8("あいうえおかきくけこ島話のたょっャー々」』）、。！？「『（")) {
    if (!glyphs.empty()) glyphs += ",";
    glyphs += "{\"code\": " + std::to_string(static_cast<unsigned>(c)) +
              ", \"x\": 0, \"y\": 0, \"w\": 9, \"h\": 8, \"x_offset\": 0, \"y_offset\": -8, \"advance\": 10}";
  }
  std::string error;
  const auto atlas = ParseGlyphAtlas(R"({"width": 64, "height": 64, "em": 10, "ascent": 8, "descent": -2,
      "line_gap": 0, "line_height": 10, "glyphs": [)" + glyphs + "]}",
                                     error);
  REQUIRE(atlas);
  struct Case {
    const char* text;
    float width;
    std::vector<std::u32string> lines;
  };
  const Case cases[] = {
      {"あいう島々の話", 40.f, {U"あいう", U"島々の話"}},  // the repeat mark stays with its kanji
      {"あいうえょこ", 40.f, {U"あいう", U"えょこ"}},      // small kana
      {"あいうえっこ", 40.f, {U"あいう", U"えっこ"}},
      {"あいうえャこ", 40.f, {U"あいう", U"えャこ"}},
      {"あいうえーこ", 40.f, {U"あいう", U"えーこ"}},      // the long-vowel mark
      {"あいうえ」こ", 40.f, {U"あいう", U"え」こ"}},      // closing brackets
      {"あいうえ』こ", 40.f, {U"あいう", U"え』こ"}},
      {"あいうえ）こ", 40.f, {U"あいう", U"え）こ"}},
      {"あいうえ、こ", 40.f, {U"あいう", U"え、こ"}},      // and punctuation
      {"あいうえ。こ", 40.f, {U"あいう", U"え。こ"}},
      {"あいうえ！こ", 40.f, {U"あいう", U"え！こ"}},
      {"あいうえ？こ", 40.f, {U"あいう", U"え？こ"}},
      {"あいう「かき」", 40.f, {U"あいう", U"「かき」"}},  // an opening bracket never ends a line
      {"あいう『かき』", 40.f, {U"あいう", U"『かき』"}},
      {"あいう（かき）", 40.f, {U"あいう", U"（かき）"}},
      {"あいうえおかきた。", 40.f, {U"あいう", U"えおか", U"きた。"}},  // "た。" alone is avoided
      {"あいうえた。", 40.f, {U"あいう", U"えた。"}},
      {"あいうえお", 40.f, {U"あいう", U"えお"}},  // as far as two lines allow
      {"あいうえ\nお", 40.f, {U"あいうえ", U"お"}},  // a line break of the text's own is kept
      {"あいうえお", 100.f, {U"あいうえお"}},
  };
  for (const Case& c : cases) {
    CAPTURE(c.text);
    const TextLayout layout = LayoutText(*atlas, DecodeUtf8(c.text), Style(10.f, true, false), {c.width, 100.f});
    CHECK(Lines(layout) == c.lines);
  }
}

TEST_CASE("Clipping drops the lines and characters that do not fit the box") {
  const GlyphAtlas atlas = ui_test::TestGlyphs();
  const auto text = DecodeUtf8("ab cd ef gh");
  // Font 10: lines 10 high. A box 25 high holds two lines.
  const TextLayout clipped = LayoutText(atlas, text, Style(10.f, true, true), {12.f, 25.f});
  CHECK(Lines(clipped) == std::vector<std::u32string>{U"ab", U"cd"});
  CHECK(clipped.lines == 2);
  const TextLayout overflowing = LayoutText(atlas, text, Style(10.f, true, false), {12.f, 25.f});
  CHECK(overflowing.lines == 4);
  // Without wrapping, one line cut at the box's right edge.
  const TextLayout cut = LayoutText(atlas, text, Style(10.f, false, true), {25.f, 25.f});
  CHECK(Lines(cut) == std::vector<std::u32string>{U"abcd"});
}

TEST_CASE("Size, spacing and alignment follow the atlas's metrics exactly") {
  const GlyphAtlas atlas = ui_test::TestGlyphs();
  UiTextStyle style = Style(20.f, true, false, UiHAlign::Right, UiVAlign::Bottom);
  style.lineSpacing = 8.f;
  const TextLayout layout = LayoutText(atlas, DecodeUtf8("ab\nc"), style, {100.f, 100.f});
  // At twice the em: letters 10 wide, lines 20 high plus 8 between.
  CHECK(layout.printedSize.x == doctest::Approx(20.f));
  CHECK(layout.printedSize.y == doctest::Approx(48.f));
  REQUIRE(layout.glyphs.size() == 3);
  // "c" ends at the right edge; its baseline is 4 above the box's bottom (descent 2 x 2).
  CHECK(layout.glyphs[2].min.x == doctest::Approx(90.f));
  CHECK(layout.glyphs[2].min.y == doctest::Approx(-100.f + 4.f));
  // The first line's top is 48 above the bottom: its glyphs reach up 16 (ascent 8 x 2 on a 16 high picture).
  CHECK(layout.glyphs[0].max.y == doctest::Approx(-100.f + 48.f));
}

TEST_CASE("A character without a glyph shows as a box and logs one line") {
  ui_test::Fixture f;
  LogCapture log;
  GameObject* e = f.Element("Name", {200.f, 40.f});
  e->AddComponent<UiLabel>()->SetText("a\xE2\x98\x83" "b");  // a snowman between two letters
  f.scene.Step();
  e->GetComponent<UiLabel>()->SetText("\xE2\x98\x83\xE2\x98\x83");
  f.scene.Step();
  const UiDrawList& list = f.ui().drawList();
  REQUIRE(list.items.size() == 1);
  std::size_t solid = 0;
  for (std::size_t i = 0; i < list.items[0].quadCount; ++i) solid += list.quads[list.items[0].firstQuad + i].solid;
  CHECK(solid == 8);  // two hollow boxes of four sides
  std::size_t lines = 0;
  for (const LogEntry& entry : log.entries())
    if (entry.message.find("U+2603") != std::string::npos) ++lines;
  CHECK(lines == 1);
}

TEST_CASE("A label draws its glyphs in its box with its colour, outline and printed size") {
  ui_test::Fixture f;
  GameObject* e = f.Element("Coins", {100.f, 20.f}, {0.f, 0.f});
  e->GetComponent<UiRect>()->SetPivot({0.f, 0.f});
  auto* label = e->AddComponent<UiLabel>();
  label->SetText("Ab c");
  label->SetFontSize(20.f);
  label->SetAlignment("Left");
  label->SetColor({1.f, 1.f, 0.f, 1.f});
  label->SetOutline(true, {0.f, 0.f, 0.f, 1.f}, 2.f);
  f.scene.Step();
  const UiDrawList& list = f.ui().drawList();
  REQUIRE(list.items.size() == 1);
  const UiDrawItem& item = list.items[0];
  CHECK(item.kind == UiItemKind::Text);
  CHECK(item.texture == UiTexture::Glyphs);
  CHECK(item.outline);
  CHECK(item.outlineWidth == doctest::Approx(2.f));
  CHECK(item.quadCount == 3);
  const UiQuad& first = list.quads[item.firstQuad];
  CHECK(first.corners[0].x == doctest::Approx(0.f));
  CHECK(first.color.b == doctest::Approx(0.f));
  CHECK(label->printedSize().x == doctest::Approx(10.f + 10.f + 6.f + 10.f));
  CHECK(label->printedSize().y == doctest::Approx(20.f));
  label->SetText("");
  CHECK(label->printedSize() == Vec2{0.f});
}

TEST_CASE("Broken UTF-8 reads as replacement characters, never past the text") {
  const std::u32string decoded = DecodeUtf8("a\xC3" "b\xE3\x81\x82\xF0\x9F");
  CHECK(decoded == U"a\uFFFDb\u3042\uFFFD");
  CHECK(DecodeUtf8("\xC0\xAF") == U"\uFFFD\uFFFD");  // an overlong slash
}
