/*
 * Bakes the characters of a set into one distance-field picture with metrics and kerning. A first
 * pass measures each glyph and gathers missing characters; only if none is missing are the boxes
 * packed, the fields drawn and the kerning pairs collected. The glyph list, the font's glyph ids
 * and the packed rectangles share one index, so a change that skips or reorders entries in one
 * must do so in all three.
 */
#include "tools/glyphs/glyph_baker.h"

#include <cmath>
#include <cstdio>

#include "tools/art/atlas/rect_pack.h"
#include "tools/art/raster/distance_field.h"
#include "tools/glyphs/utf8.h"

namespace tools::glyphs {
namespace {

// Kerning is kept for Latin letters and punctuation only: the font's kana kerning is made for
// proportional kana, and Japanese text is set solid.
bool TakesKerning(char32_t code) { return code < 0x2e80; }

// Rounds to hundredths, the precision the metrics file is written with.
float Round2(float value) { return std::round(value * 100.f) / 100.f; }

}  // namespace

std::string NameCharacter(char32_t code) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(code));
  return std::string(buffer) + " '" + Utf8(code) + "'";
}

bool BakeGlyphAtlas(const tools::art::Font& font, const CharacterSet& characters, const BakeSettings& settings,
                    GlyphAtlas& atlas, std::vector<std::string>& errors) {
  const float scale = font.ScaleForEm(settings.em);
  // Room on each side of the ink for the field to fall off over the whole spread; rounding up
  // keeps a fractional spread from being cut.
  const int pad = static_cast<int>(std::ceil(settings.spread));
  atlas = GlyphAtlas{};
  atlas.font = font.FullName();
  atlas.em = settings.em;
  atlas.spread = settings.spread;
  atlas.ascent = Round2(font.Ascent() * scale);
  atlas.descent = Round2(font.Descent() * scale);
  atlas.line_gap = Round2(font.LineGap() * scale);

  std::vector<int> glyph_ids;
  // The map yields codes in ascending order, which gives the atlas the sorted glyph list that
  // Find() needs.
  for (const auto& [code, use] : characters.uses) {
    const int glyph = font.GlyphIndex(code);
    if (glyph == 0) {
      errors.push_back("the font has no glyph for " + NameCharacter(code) + ", used at " + use.Describe());
      // Carries on so that one run lists every missing character.
      continue;
    }
    AtlasGlyph g;
    g.code = code;
    g.advance = Round2(font.Advance(glyph) * scale);
    int x0, y0, x1, y1;
    // A character without ink, such as a space, keeps a zero size but still has its advance.
    if (font.InkBox(glyph, x0, y0, x1, y1)) {
      g.x_offset = static_cast<int>(std::floor(x0 * scale)) - pad;
      // Font heights point up and atlas offsets down, so the top comes from -y1. At scale 1/64 and
      // pad 4, y1 = 700 gives floor(-10.94) - 4 = -15; y0 = -100 gives a bottom of 2 + 4 = 6, so
      // the height is 21.
      g.y_offset = static_cast<int>(std::floor(-y1 * scale)) - pad;
      g.width = static_cast<int>(std::ceil(x1 * scale)) + pad - g.x_offset;
      g.height = static_cast<int>(std::ceil(-y0 * scale)) + pad - g.y_offset;
    }
    atlas.glyphs.push_back(g);
    glyph_ids.push_back(glyph);
  }
  if (!errors.empty()) return false;

  // One pixel of empty field between pictures keeps filtering from reaching a neighbour.
  std::vector<tools::art::PackedRect> rects;
  long area = 0;
  for (const AtlasGlyph& g : atlas.glyphs) {
    rects.push_back({g.width + 1, g.height + 1, 0, 0});
    area += static_cast<long>(g.width + 1) * (g.height + 1);
  }
  // Starts at the smallest power of two from 128 whose square holds the area plus a quarter for
  // packing waste: an area of 20000 needs 25000, so 128 (16384) doubles to 256. The width doubles
  // again while the boxes do not fit in twice its height.
  int width = 128;
  while (static_cast<long>(width) * width < area * 5 / 4) width *= 2;
  while (!tools::art::PackRects(rects, width, width * 2)) width *= 2;
  int height = 4;
  for (const tools::art::PackedRect& r : rects) height = std::max(height, r.y + r.height);
  // Rounds up to a multiple of 4: 101 becomes 104.
  height = (height + 3) / 4 * 4;

  atlas.image = tools::art::Image(width, height, 1);
  for (std::size_t i = 0; i < atlas.glyphs.size(); ++i) {
    AtlasGlyph& g = atlas.glyphs[i];
    g.x = rects[i].x;
    g.y = rects[i].y;
    if (g.width == 0) continue;
    const tools::art::Path outline = font.Outline(glyph_ids[i], scale, {0.f, 0.f});
    const std::vector<std::uint8_t> field =
        tools::art::DistanceField(outline, {static_cast<float>(g.x_offset), static_cast<float>(g.y_offset)},
                                  g.width, g.height, settings.spread);
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) *atlas.image.At(g.x + x, g.y + y) = field[y * g.width + x];
    }
  }

  // Both loops follow the sorted glyph list, so the pairs come out ordered by (first, second), as
  // GlyphAtlas::Kerning() expects.
  for (std::size_t a = 0; a < atlas.glyphs.size(); ++a) {
    if (!TakesKerning(atlas.glyphs[a].code)) continue;
    for (std::size_t b = 0; b < atlas.glyphs.size(); ++b) {
      if (!TakesKerning(atlas.glyphs[b].code)) continue;
      const float adjust = Round2(font.Kerning(glyph_ids[a], glyph_ids[b]) * scale);
      // Adjustments that round to zero are dropped, since a missing pair already reads as 0.
      if (adjust != 0.f) atlas.kerning.push_back({atlas.glyphs[a].code, atlas.glyphs[b].code, adjust});
    }
  }
  return true;
}

}  // namespace tools::glyphs
