#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/art/raster/path.h"

struct stbtt_fontinfo;

namespace tools::art {

// One face of a TrueType or OpenType font file, read with stb_truetype. Lengths are in font
// units unless a scale is given.
class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool Load(const std::string& path, int face_index, std::string& error);

  // 0 when the font has no glyph for the character.
  int GlyphIndex(char32_t code) const;
  // Scale from font units to pixels for an em of `pixels`.
  float ScaleForEm(float pixels) const;
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  int LineGap() const { return line_gap_; }
  int Advance(int glyph) const;
  int Kerning(int first_glyph, int second_glyph) const;
  // The glyph's ink box, y up; false for a glyph without ink (a space).
  bool InkBox(int glyph, int& x0, int& y0, int& x1, int& y1) const;
  // The outline in pixels (y down), with the pen on the baseline at `pen`.
  Path Outline(int glyph, float scale, Vec2 pen) const;
  // The family and style names as the font states them.
  std::string FullName() const;

 private:
  std::vector<unsigned char> data_;
  std::unique_ptr<stbtt_fontinfo> info_;
  int ascent_ = 0, descent_ = 0, line_gap_ = 0;
};

}  // namespace tools::art
