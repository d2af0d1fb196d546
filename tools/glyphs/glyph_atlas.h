#pragma once

#include <string>
#include <vector>

#include "tools/art/image/image.h"

namespace tools::glyphs {

// One character's picture in the atlas and its metrics. Lengths are pixels at the atlas's em
// size; scale them by (font size / em) to draw at another size. The offsets place the
// picture's top-left corner relative to the pen on the baseline, y down.
struct AtlasGlyph {
  char32_t code = 0;
  int x = 0, y = 0, width = 0, height = 0;
  int x_offset = 0, y_offset = 0;
  float advance = 0.f;
};

// Added to the advance of `first` when `second` follows it.
struct KerningPair {
  char32_t first = 0, second = 0;
  float adjust = 0.f;
};

// A distance-field glyph atlas: each pixel holds 128 + 127 * d / spread, d the distance in
// pixels (at em size) to the glyph's edge, positive inside, held within +-spread.
struct GlyphAtlas {
  std::string font;
  float em = 0.f;
  float spread = 0.f;
  float ascent = 0.f, descent = 0.f, line_gap = 0.f;
  std::vector<AtlasGlyph> glyphs;
  std::vector<KerningPair> kerning;
  tools::art::Image image;

  float LineHeight() const { return ascent - descent + line_gap; }
  const AtlasGlyph* Find(char32_t code) const;
  float Kerning(char32_t first, char32_t second) const;
};

}  // namespace tools::glyphs
