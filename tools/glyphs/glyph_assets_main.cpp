// Bakes the glyph atlas for every character the game's texts use.
// Usage: hl_glyph_tool <source root> <font file> <UI assets dir>
#include <cstdio>
#include <filesystem>

#include "tools/art/image/file_bytes.h"
#include "tools/glyphs/glyph_atlas_json.h"
#include "tools/glyphs/glyph_baker.h"

// Returns 2 for a wrong argument count and 1 when collecting, loading, baking or writing fails;
// the reasons go to stderr.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <source root> <font file> <UI assets dir>\n", argv[0]);
    return 2;
  }
  const tools::glyphs::CharacterSet characters = tools::glyphs::CollectGameCharacters(argv[1]);
  for (const std::string& error : characters.errors) std::fprintf(stderr, "glyphs: %s\n", error.c_str());
  // Stops only after every collected problem is printed. A file that failed may have added no
  // characters, so an atlas baked from this set could lack glyphs.
  if (!characters.errors.empty()) return 1;

  tools::art::Font font;
  std::string error;
  if (!font.Load(argv[2], 0, error)) {
    std::fprintf(stderr, "glyphs: %s\n", error.c_str());
    return 1;
  }
  tools::glyphs::GlyphAtlas atlas;
  std::vector<std::string> errors;
  if (!tools::glyphs::BakeGlyphAtlas(font, characters, tools::glyphs::BakeSettings{}, atlas, errors)) {
    for (const std::string& e : errors) std::fprintf(stderr, "glyphs: %s\n", e.c_str());
    return 1;
  }

  const std::filesystem::path out(argv[3]);
  // With an error code create_directories does not throw; a folder that could not be made shows up
  // as a failed write below.
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  const std::vector<std::uint8_t> png = tools::art::EncodePng(atlas.image);
  // The conditions run left to right: an empty encoding stops both writes, and the metrics are
  // written only once the picture is, so a failed picture leaves glyphs.json alone.
  if (png.empty() || !tools::art::WriteFileBytes((out / "glyphs.png").string(), png) ||
      !tools::art::WriteFileText((out / "glyphs.json").string(), tools::glyphs::GlyphAtlasJson(atlas, "glyphs.png"))) {
    std::fprintf(stderr, "glyphs: cannot write the glyph atlas into %s\n", out.string().c_str());
    return 1;
  }
  std::printf("glyphs: %zu characters of %s, distance field at em %.0f px, %dx%d atlas, %zu KB, %zu kerning pairs\n",
              atlas.glyphs.size(), atlas.font.c_str(), static_cast<double>(atlas.em), atlas.image.width,
              atlas.image.height, png.size() / 1024, atlas.kerning.size());
  return 0;
}
