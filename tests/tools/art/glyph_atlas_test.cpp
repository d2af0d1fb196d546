/*
 * Checks the glyph atlas the build wrote, and then how the baker, the font loader and the metrics
 * parser treat bad input. The built atlas has to hold the characters collected from the source
 * tree and no more, keep each glyph inside the picture, and carry metrics with the signs and sizes
 * that text layout expects. The failure tests also compare the messages, since those must lead to
 * the character or file at fault.
 */
#include <doctest/doctest.h>

#include <algorithm>
#include <string>

#include "tests/tools/art/built_atlases.h"
#include "tools/glyphs/glyph_baker.h"

namespace {

using tools::glyphs::AtlasGlyph;
using tools::glyphs::CharacterSet;
using tools::glyphs::GlyphAtlas;

const std::string kRegularFont = std::string(HL_ART_FONT_DIR) + "/NotoSansCJK-Regular.ttc";

}  // namespace

TEST_CASE("the glyph atlas holds every character of the game's texts") {
  const GlyphAtlas atlas = art_test::BuiltGlyphAtlas();
  const CharacterSet used = tools::glyphs::CollectGameCharacters(HL_SOURCE_DIR);
  // A collection error could mean that part of the texts was not read, and the comparison below
  // would then be against an incomplete set.
  REQUIRE(used.errors.empty());
  for (const auto& [code, use] : used.uses) {
    CHECK_MESSAGE(atlas.Find(code) != nullptr, tools::glyphs::NameCharacter(code), " used at ", use.Describe(),
                  " is missing from the glyph atlas");
  }
  // Exactly those characters: nothing baked that no text uses.
  CHECK(atlas.glyphs.size() == used.uses.size());
  // The names the screens show are among them.
  for (char32_t c : std::u32string(U"カイルエドワードエリナジャック鉱石ハーバーライト")) CHECK(atlas.Find(c) != nullptr);
}

TEST_CASE("each baked glyph lies inside the picture with its edge inside and empty field around it") {
  const GlyphAtlas atlas = art_test::BuiltGlyphAtlas();
  REQUIRE(!atlas.glyphs.empty());
  CHECK(std::is_sorted(atlas.glyphs.begin(), atlas.glyphs.end(),
                       [](const AtlasGlyph& a, const AtlasGlyph& b) { return a.code < b.code; }));
  for (const AtlasGlyph& g : atlas.glyphs) {
    CAPTURE(tools::glyphs::NameCharacter(g.code));
    CHECK(g.advance > 0.f);
    // A glyph without a picture, such as a space, still advances the pen but has no pixels to
    // examine.
    if (g.width == 0) continue;
    // REQUIRE and not CHECK, because the loop below would read past the picture if the glyph did
    // not fit.
    REQUIRE(g.x + g.width <= atlas.image.width);
    REQUIRE(g.y + g.height <= atlas.image.height);
    int inside = 0, border_max = 0;
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) {
        const int v = *atlas.image.At(g.x + x, g.y + y);
        inside += v > 128 ? 1 : 0;
        // Values from 128 up lie on or inside the outline. The outermost ring of the glyph's
        // rectangle must stay below that, or the shape would be cut off at its edge: a ring pixel
        // of 140 fails.
        if (x == 0 || y == 0 || x == g.width - 1 || y == g.height - 1) border_max = std::max(border_max, v);
      }
    }
    CHECK(inside > 0);
    CHECK(border_max < 128);
  }
}

TEST_CASE("line metrics and kerning fit a label's needs") {
  const GlyphAtlas atlas = art_test::BuiltGlyphAtlas();
  CHECK(atlas.ascent > 0.f);
  // Descent is measured upwards from the baseline like ascent, so a depth below it is negative.
  CHECK(atlas.descent < 0.f);
  CHECK(atlas.LineHeight() >= atlas.em);
  CHECK(atlas.spread > 0.f);
  // Latin pairs such as "AV" close up; Japanese is set solid.
  CHECK(atlas.Kerning(U'A', U'V') < 0.f);
  CHECK(atlas.Kerning(U'カ', U'イ') == 0.f);
  // A full-width character advances one em.
  CHECK(atlas.Find(U'カ')->advance == doctest::Approx(atlas.em));
}

TEST_CASE("baking fails and names the character and its place when the font lacks a glyph") {
  tools::art::Font font;
  std::string error;
  REQUIRE_MESSAGE(font.Load(kRegularFont, 0, error), error);
  CharacterSet set;
  // The second field is the line of the text, which the message below prints as ":5".
  set.uses[U'A'] = {"printable ASCII", 0};
  set.uses[U'\U0001F600'] = {"content/scenes/title.json", 5};
  tools::glyphs::GlyphAtlas atlas;
  std::vector<std::string> errors;
  CHECK_FALSE(tools::glyphs::BakeGlyphAtlas(font, set, {}, atlas, errors));
  // The font has 'A', so the emoji alone may produce an error.
  REQUIRE(errors.size() == 1);
  // The four escaped bytes are U+1F600 in UTF-8.
  CHECK(errors[0] == "the font has no glyph for U+1F600 '\xf0\x9f\x98\x80', used at content/scenes/title.json:5");
}

TEST_CASE("a missing or damaged font file is refused with a reason") {
  tools::art::Font font;
  std::string error;
  CHECK_FALSE(font.Load("/nonexistent/font.ttc", 0, error));
  CHECK(error.find("/nonexistent/font.ttc") != std::string::npos);
  // This file can be read but is not a font, so the refusal comes from the search for a face and
  // not from opening the file.
  CHECK_FALSE(font.Load(std::string(HL_SOURCE_DIR) + "/tests/tools/art/fixture/content/scenes/title.json", 0, error));
  CHECK(error.find("no usable face") != std::string::npos);
}

TEST_CASE("the glyph metrics file reads back what was written and refuses damaged text") {
  const GlyphAtlas atlas = art_test::BuiltGlyphAtlas();
  GlyphAtlas again;
  std::string image_name, error;
  REQUIRE(tools::glyphs::ParseGlyphAtlasJson(tools::glyphs::GlyphAtlasJson(atlas, "glyphs.png"), again, image_name,
                                             error));
  CHECK(image_name == "glyphs.png");
  REQUIRE(again.glyphs.size() == atlas.glyphs.size());
  CHECK(again.kerning.size() == atlas.kerning.size());
  CHECK(again.Find(U'カ')->x == atlas.Find(U'カ')->x);
  // In turn: no text, the wrong top-level type, an object that lacks most of its fields, and
  // broken syntax.
  for (const char* bad : {"", "[1, 2]", "{\"em\": 32}", "{not json"}) {
    CAPTURE(bad);
    CHECK_FALSE(tools::glyphs::ParseGlyphAtlasJson(bad, again, image_name, error));
    CHECK(!error.empty());
  }
}
