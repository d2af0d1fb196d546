/*
 * Draws the sprites and bakes the glyphs again in memory, compares the results with the files in
 * the build's assets folder, and then tries the sprite packer on small hand-made sprites. Both the
 * PNG bytes and the JSON text must match, so anything that varies from run to run, such as an
 * unstable packing order, makes a test fail. The packer tests cover its refusals, the gutter
 * around a sprite and the way through JSON and back.
 */
#include <doctest/doctest.h>

#include <string>

#include "tests/tools/art/built_atlases.h"
#include "tools/art/sprites/catalogue.h"
#include "tools/glyphs/glyph_baker.h"

// Running the tools' code again must give the very bytes the build wrote.
namespace {

std::vector<std::uint8_t> FileBytes(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  // A failed REQUIRE ends the test case, so an unreadable file never reaches the comparison as an
  // empty vector.
  REQUIRE_MESSAGE(tools::art::ReadFileBytes(path, bytes), "cannot read ", path);
  return bytes;
}

}  // namespace

TEST_CASE("drawing the sprites again gives the same atlas bytes") {
  tools::art::Font bold;
  std::string error;
  REQUIRE_MESSAGE(bold.Load(std::string(HL_ART_FONT_DIR) + "/NotoSansCJK-Bold.ttc", 0, error), error);
  tools::art::SpriteAtlas atlas;
  REQUIRE_MESSAGE(tools::art::PackSpriteAtlas(tools::art::AllSpriteGroups({bold}), atlas, error), error);
  CHECK(tools::art::EncodePng(atlas.image) == FileBytes(art_test::UiPath("sprites.png")));
  // The picture's name is written into the JSON, so it has to be the same name the build used or
  // the texts differ.
  CHECK(tools::art::SpriteAtlasJson(atlas, "sprites.png") == art_test::ReadText(art_test::UiPath("sprites.json")));
}

TEST_CASE("baking the glyphs again gives the same atlas bytes") {
  tools::art::Font regular;
  std::string error;
  REQUIRE_MESSAGE(regular.Load(std::string(HL_ART_FONT_DIR) + "/NotoSansCJK-Regular.ttc", 0, error), error);
  const tools::glyphs::CharacterSet characters = tools::glyphs::CollectGameCharacters(HL_SOURCE_DIR);
  tools::glyphs::GlyphAtlas atlas;
  std::vector<std::string> errors;
  REQUIRE(tools::glyphs::BakeGlyphAtlas(regular, characters, {}, atlas, errors));
  CHECK(tools::art::EncodePng(atlas.image) == FileBytes(art_test::UiPath("glyphs.png")));
  CHECK(tools::glyphs::GlyphAtlasJson(atlas, "glyphs.png") == art_test::ReadText(art_test::UiPath("glyphs.json")));
}

TEST_CASE("the sprite packer refuses a name drawn twice and a sprite without a picture") {
  tools::art::Sprite one{"twice", tools::art::Image(4, 4, 4), {}};
  tools::art::SpriteAtlas atlas;
  std::string error;
  // The two sprites sit in different groups and are still refused: entries are looked up by name
  // alone, so a name must be unique across the whole atlas.
  CHECK_FALSE(tools::art::PackSpriteAtlas({{"a", {one}}, {"b", {one}}}, atlas, error));
  CHECK(error == "sprite \"twice\" is drawn twice");
  CHECK_FALSE(tools::art::PackSpriteAtlas({{"a", {{"empty", tools::art::Image(), {}}}}}, atlas, error));
  CHECK(error == "sprite \"empty\" has no RGBA picture");
}

TEST_CASE("packed sprites keep their pixels and a gutter that repeats their edge") {
  tools::art::Image red(3, 2, 4), blue(2, 2, 4);
  for (int i = 0; i < 6; ++i) {
    std::uint8_t* p = &red.pixels[i * 4];
    p[0] = 255;
    p[3] = 255;
  }
  for (int i = 0; i < 4; ++i) {
    std::uint8_t* p = &blue.pixels[i * 4];
    p[2] = 255;
    p[3] = i == 0 ? 0 : 255;
  }
  tools::art::SpriteAtlas atlas;
  std::string error;
  // The border {1, 0, 1, 0} gives one pixel on the left and one on the right, which the checks
  // below read back.
  REQUIRE(tools::art::PackSpriteAtlas({{"g", {{"red", red, {}}, {"blue", blue, {1, 0, 1, 0}}}}}, atlas, error));
  const tools::art::AtlasEntry& r = atlas.entries.at("red");
  const tools::art::AtlasEntry& b = atlas.entries.at("blue");
  CHECK(r.width == 3);
  CHECK(r.height == 2);
  CHECK(b.border.left == 1);
  // Red covers columns 0 to 2 and rows 0 to 1 from its origin. Column -1 is therefore gutter on
  // its left, and column 3 in row 2 is the gutter pixel diagonally past its last corner, so
  // corners have to be repeated too.
  CHECK(atlas.image.At(r.x - 1, r.y)[0] == 255);
  CHECK(atlas.image.At(r.x + 3, r.y + 2)[3] == 255);
  // A transparent pixel takes its neighbours' colour, so filtering never darkens the edge.
  CHECK(atlas.image.At(b.x, b.y)[3] == 0);
  CHECK(atlas.image.At(b.x, b.y)[2] == 255);
  tools::art::SpriteAtlas read;
  std::string image_name;
  REQUIRE(tools::art::ParseSpriteAtlasJson(tools::art::SpriteAtlasJson(atlas, "x.png"), read, image_name, error));
  CHECK(image_name == "x.png");
  CHECK(read.entries.at("blue").border.right == 1);
  CHECK(read.entries.at("red").x == r.x);
  // Well-formed JSON is not enough: a text that names a picture but describes no sprites is
  // refused.
  CHECK_FALSE(tools::art::ParseSpriteAtlasJson("{\"image\": \"x.png\"}", read, image_name, error));
}
