#pragma once

#include <string>

#include "tools/art/atlas/sprite_atlas.h"
#include "tools/art/image/image.h"
#include "tools/art/raster/colour.h"
#include "tools/glyphs/glyph_atlas.h"

namespace tools::art {

// An opaque RGB picture that the contact sheets are laid out on.
class SheetPicture {
 public:
  SheetPicture(int width, int height, Rgba background);

  void FillRect(int x, int y, int w, int h, Rgba colour);
  void Checkerboard(int x, int y, int w, int h);
  // Paints a region of an RGBA picture scaled into the destination rectangle (bilinear).
  void Blit(const Image& source, int sx, int sy, int sw, int sh, float dx, float dy, float dw, float dh);
  // Stretches a nine-slice sprite: corners keep their size, edges and middle stretch.
  void BlitNineSlice(const Image& source, const AtlasEntry& entry, float dx, float dy, float dw, float dh);
  // Draws UTF-8 text from the distance-field glyph atlas with its pen at (x, baseline); returns
  // the pen's x after the text.
  float Text(const tools::glyphs::GlyphAtlas& glyphs, const std::string& text, float x, float baseline, float size,
             Rgba colour);
  float TextWidth(const tools::glyphs::GlyphAtlas& glyphs, const std::string& text, float size) const;

  const Image& Picture() const { return image_; }

 private:
  void Blend(int x, int y, Rgba colour, float cover);

  Image image_;
};

}  // namespace tools::art
