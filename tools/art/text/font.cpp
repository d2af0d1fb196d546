// The only place that compiles stb_truetype; its functions stay private to this file so they
// never clash with another copy linked into the same program. Its packing calls go unused
// (the atlases pack with stb_rect_pack elsewhere), so stb_rect_pack is not included here.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "tools/art/image/file_bytes.h"
#include "tools/art/text/font.h"

namespace tools::art {

// The header only declares stbtt_fontinfo, so the constructor and destructor are defined here,
// where the type is complete and unique_ptr can create and delete it.
Font::Font() : info_(std::make_unique<stbtt_fontinfo>()) {}
Font::~Font() = default;

// Must succeed before the other methods are used. stb_truetype keeps a pointer into data_ instead
// of copying it, so the bytes must stay unchanged for as long as info_ is in use.
bool Font::Load(const std::string& path, int face_index, std::string& error) {
  if (!ReadFileBytes(path, data_) || data_.empty()) {
    error = "cannot read the font file " + path;
    return false;
  }
  // A collection file holds several faces and the index picks one; a plain font file has only
  // index 0. A negative offset means there is no such face.
  const int offset = stbtt_GetFontOffsetForIndex(data_.data(), face_index);
  if (offset < 0 || !stbtt_InitFont(info_.get(), data_.data(), offset)) {
    error = "no usable face " + std::to_string(face_index) + " in the font file " + path;
    return false;
  }
  stbtt_GetFontVMetrics(info_.get(), &ascent_, &descent_, &line_gap_);
  return true;
}

int Font::GlyphIndex(char32_t code) const { return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(code)); }

float Font::ScaleForEm(float pixels) const { return stbtt_ScaleForMappingEmToPixels(info_.get(), pixels); }

int Font::Advance(int glyph) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(info_.get(), glyph, &advance, &bearing);
  return advance;
}

int Font::Kerning(int first_glyph, int second_glyph) const {
  return stbtt_GetGlyphKernAdvance(info_.get(), first_glyph, second_glyph);
}

bool Font::InkBox(int glyph, int& x0, int& y0, int& x1, int& y1) const {
  // Returns before the outputs are written, so the caller's four values are untouched for a glyph
  // without ink.
  if (stbtt_IsGlyphEmpty(info_.get(), glyph)) return false;
  return stbtt_GetGlyphBox(info_.get(), glyph, &x0, &y0, &x1, &y1) != 0;
}

Path Font::Outline(int glyph, float scale, Vec2 pen) const {
  stbtt_vertex* vertices = nullptr;
  const int count = stbtt_GetGlyphShape(info_.get(), glyph, &vertices);
  Path path;
  // Font units have y up and the canvas has y down, hence the minus: with the pen at y 100 and
  // scale 0.05, a point at y 700 lands at 65.
  auto at = [&](float x, float y) { return Vec2{pen.x + x * scale, pen.y - y * scale}; };
  bool open = false;
  for (int i = 0; i < count; ++i) {
    const stbtt_vertex& v = vertices[i];
    switch (v.type) {
      case STBTT_vmove:
        // The vertex list has no closing entry, so a contour is closed when the next one starts,
        // and the last one after the loop.
        if (open) path.Close();
        path.MoveTo(at(v.x, v.y));
        open = true;
        break;
      case STBTT_vline:
        path.LineTo(at(v.x, v.y));
        break;
      case STBTT_vcurve:
        path.QuadTo(at(v.cx, v.cy), at(v.x, v.y));
        break;
      case STBTT_vcubic:
        path.CubicTo(at(v.cx, v.cy), at(v.cx1, v.cy1), at(v.x, v.y));
        break;
      default:
        break;
    }
  }
  if (open) path.Close();
  // stbtt_GetGlyphShape allocates the array and leaves it to the caller to free, which must wait
  // until the path has been built.
  stbtt_FreeShape(info_.get(), vertices);
  return path;
}

std::string Font::FullName() const {
  // Name id 4 (full name) in the Windows Unicode English record, stored as UTF-16 big-endian.
  int length = 0;
  const char* name = stbtt_GetFontNameString(info_.get(), &length, STBTT_PLATFORM_ID_MICROSOFT,
                                             STBTT_MS_EID_UNICODE_BMP, STBTT_MS_LANG_ENGLISH, 4);
  std::string out;
  // A missing record gives a null name and so an empty result. Stopping at i + 1 < length leaves
  // out an odd last byte.
  for (int i = 0; name && i + 1 < length; i += 2) {
    // The casts stop bytes of 0x80 and above from turning negative. The bytes 0x00 0x41 give 0x41,
    // the letter A; units outside ASCII become a question mark.
    const int unit = (static_cast<unsigned char>(name[i]) << 8) | static_cast<unsigned char>(name[i + 1]);
    out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  }
  return out;
}

}  // namespace tools::art
