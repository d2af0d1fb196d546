/*
 * Parses the sprite and glyph atlases found under the build folder and checks that named sprites,
 * the characters of a sample string and a one-line layout come out of them, so it needs the built
 * assets on disk.
 */
#include <doctest/doctest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_text.h"

namespace {

// A file that cannot be opened gives an empty string, so a missing atlas shows up at the parse
// check that follows, with the parser's message.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST_CASE("The atlases the asset tools build read, and hold what the screens ask for") {
  const std::string folder = std::string(HL_BINARY_DIR) + "/assets/UI/";
  std::string error;
  const auto sprites = hl::ParseSpriteAtlas(Read(folder + "sprites.json"), error);
  REQUIRE_MESSAGE(sprites, error);
  for (const char* name : {"btn_on", "btn_off", "popup_off", "title_title_en", "title_title_jp", "icon_food_1",
                           "icon_material_2", "story_player_1_1", "bar_fill", "lock_ring", "white"}) {
    CAPTURE(name);
    CHECK(sprites->Find(name));
  }
  CHECK(sprites->Find("bar_fill")->sliced());

  const auto glyphs = hl::ParseGlyphAtlas(Read(folder + "glyphs.json"), error);
  REQUIRE_MESSAGE(glyphs, error);
  for (const char32_t c : hl::DecodeUtf8("Kyle Edward Elina Jack LV.0123456789+ カイル鉱石"))
    CHECK(glyphs->Find(c));
  hl::UiTextStyle style;
  // At the em size glyph metrics are not scaled, so one line must print exactly lineHeight tall;
  // the box is wide enough not to wrap.
  style.fontSize = glyphs->em;
  const hl::TextLayout layout = hl::LayoutText(*glyphs, hl::DecodeUtf8("Ore"), style, {1000.f, 100.f});
  CHECK(layout.missing.empty());
  CHECK(layout.printedSize.y == doctest::Approx(glyphs->lineHeight));
}
