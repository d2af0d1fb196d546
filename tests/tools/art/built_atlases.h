/*
 * Loads the sprite and glyph atlases from the build's assets folder for the tests to share. The
 * JSON is parsed first, because it names the picture and states its size; the PNG is then decoded
 * and put in place of the atlas's image. Failures are reported through REQUIRE, so these helpers
 * may be called only while a test case is running.
 */
#pragma once

#include <doctest/doctest.h>

#include <string>

#include "tools/art/atlas/sprite_atlas.h"
#include "tools/art/image/file_bytes.h"
#include "tools/glyphs/glyph_atlas_json.h"

// The atlases the build wrote into its assets folder.
namespace art_test {

inline std::string UiPath(const std::string& file) { return std::string(HL_ASSETS_DIR) + "/UI/" + file; }

inline std::string ReadText(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  REQUIRE_MESSAGE(tools::art::ReadFileBytes(path, bytes), "cannot read ", path);
  return std::string(bytes.begin(), bytes.end());
}

inline tools::art::Image ReadPng(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  REQUIRE_MESSAGE(tools::art::ReadFileBytes(path, bytes), "cannot read ", path);
  tools::art::Image image;
  std::string error;
  REQUIRE_MESSAGE(tools::art::DecodePng(bytes, image, error), path, ": ", error);
  return image;
}

inline tools::art::SpriteAtlas BuiltSpriteAtlas() {
  tools::art::SpriteAtlas atlas;
  std::string image_name, error;
  REQUIRE_MESSAGE(tools::art::ParseSpriteAtlasJson(ReadText(UiPath("sprites.json")), atlas, image_name, error), error);
  const tools::art::Image picture = ReadPng(UiPath(image_name));
  // The sizes must be compared before the assignment below, which overwrites the size that came
  // from the JSON.
  REQUIRE(picture.width == atlas.image.width);
  REQUIRE(picture.height == atlas.image.height);
  atlas.image = picture;
  return atlas;
}

inline tools::glyphs::GlyphAtlas BuiltGlyphAtlas() {
  tools::glyphs::GlyphAtlas atlas;
  std::string image_name, error;
  REQUIRE_MESSAGE(tools::glyphs::ParseGlyphAtlasJson(ReadText(UiPath("glyphs.json")), atlas, image_name, error),
                  error);
  const tools::art::Image picture = ReadPng(UiPath(image_name));
  REQUIRE(picture.width == atlas.image.width);
  REQUIRE(picture.height == atlas.image.height);
  // The glyph tests read one byte per pixel, which holds only for a picture of one channel.
  REQUIRE(picture.channels == 1);
  atlas.image = picture;
  return atlas;
}

}  // namespace art_test
