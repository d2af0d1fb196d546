/*
 * Paints an RGB picture pixel by pixel: flat fills, a checkerboard, scaled sprites, nine-slice
 * sprites and distance-field text. The drawing methods all end in Blend, which drops pixels
 * outside the picture, so a rectangle may hang over an edge. Blit and Text walk over destination
 * pixels and ask Sample for the matching spot in the source. Later calls cover earlier ones, so
 * call order is layer order.
 */
#include "tools/art/sheets/sheet_picture.h"

#include <algorithm>
#include <cmath>

#include "tools/glyphs/utf8.h"

namespace tools::art {
namespace {

// Bilinear sample of one channel, with coordinates in pixels (centres at .5), clamped to the
// region so that a sprite never reads its neighbour.
float Sample(const Image& image, int channel, float x, float y, int rx, int ry, int rw, int rh) {
  // Moves pixel centres to whole numbers: x = 10.5 becomes 10.0, which gives pixel 10 its full
  // weight.
  x -= 0.5f;
  y -= 0.5f;
  // Floor, not a plain cast, keeps the weights in 0..1 below zero: -0.3 gives x0 = -1 and fx =
  // 0.7.
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  auto at = [&](int px, int py) {
    // std::clamp needs a region of at least one pixel each way, so both callers skip empty regions
    // before sampling.
    px = std::clamp(px, rx, rx + rw - 1);
    py = std::clamp(py, ry, ry + rh - 1);
    return static_cast<float>(image.At(px, py)[channel]);
  };
  const float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
  const float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
  return top * (1 - fy) + bottom * fy;
}

}  // namespace

SheetPicture::SheetPicture(int width, int height, Rgba background) : image_(width, height, 3) {
  FillRect(0, 0, width, height, background);
}

void SheetPicture::Blend(int x, int y, Rgba colour, float cover) {
  // The bounds test has to come before At, since the loops above this level do no clipping of
  // their own.
  if (x < 0 || y < 0 || x >= image_.width || y >= image_.height || cover <= 0.f) return;
  std::uint8_t* p = image_.At(x, y);
  const float a = std::min(1.f, cover * colour.a);
  const float c[3] = {colour.r, colour.g, colour.b};
  // Mixes by alpha and rounds to nearest: 200 under black at a = 0.5 becomes 100.
  for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(std::lround(p[i] * (1.f - a) + c[i] * 255.f * a));
}

void SheetPicture::FillRect(int x, int y, int w, int h, Rgba colour) {
  for (int yy = y; yy < y + h; ++yy) {
    for (int xx = x; xx < x + w; ++xx) Blend(xx, yy, colour, 1.f);
  }
}

void SheetPicture::Checkerboard(int x, int y, int w, int h) {
  for (int yy = 0; yy < h; ++yy) {
    for (int xx = 0; xx < w; ++xx) {
      // Squares are 8 pixels wide and counted from the rectangle's own corner: xx = 7 is light, xx
      // = 8 dark, and (8, 8) light again.
      const bool light = ((xx / 8) + (yy / 8)) % 2 == 0;
      Blend(x + xx, y + yy, light ? Hex(0xe9edf2) : Hex(0xd3d9e0), 1.f);
    }
  }
}

void SheetPicture::Blit(const Image& source, int sx, int sy, int sw, int sh, float dx, float dy, float dw, float dh) {
  // Guards the divisions by dw and dh, and lets BlitNineSlice pass empty strips when a border is
  // zero.
  if (sw <= 0 || sh <= 0 || dw <= 0.f || dh <= 0.f) return;
  for (int y = static_cast<int>(std::floor(dy)); y < static_cast<int>(std::ceil(dy + dh)); ++y) {
    for (int x = static_cast<int>(std::floor(dx)); x < static_cast<int>(std::ceil(dx + dw)); ++x) {
      // Maps the centre of a destination pixel back to the source. Going from 16 to 32 pixels
      // wide, x = 0 lands on 0.25, which Sample clamps to the first column.
      const float u = sx + (x + 0.5f - dx) / dw * sw;
      const float v = sy + (y + 0.5f - dy) / dh * sh;
      const float a = Sample(source, 3, u, v, sx, sy, sw, sh) / 255.f;
      if (a <= 0.f) continue;
      const Rgba c{Sample(source, 0, u, v, sx, sy, sw, sh) / 255.f, Sample(source, 1, u, v, sx, sy, sw, sh) / 255.f,
                   Sample(source, 2, u, v, sx, sy, sw, sh) / 255.f, a};
      Blend(x, y, c, 1.f);
    }
  }
}

void SheetPicture::BlitNineSlice(const Image& source, const AtlasEntry& e, float dx, float dy, float dw, float dh) {
  // Four cuts on each axis bound the three strips. A 96 pixel wide sprite with borders of 36 is
  // cut at 0, 36, 60 and 96; drawn 200 wide the cuts are 0, 36, 164 and 200, so only the middle
  // grows, from 24 to 128. If the target is narrower than both borders, the middle is skipped and
  // the corners overlap.
  const int sx[4] = {e.x, e.x + e.border.left, e.x + e.width - e.border.right, e.x + e.width};
  const int sy[4] = {e.y, e.y + e.border.top, e.y + e.height - e.border.bottom, e.y + e.height};
  const float tx[4] = {dx, dx + e.border.left, dx + dw - e.border.right, dx + dw};
  const float ty[4] = {dy, dy + e.border.top, dy + dh - e.border.bottom, dy + dh};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      Blit(source, sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j], tx[i], ty[j], tx[i + 1] - tx[i],
           ty[j + 1] - ty[j]);
    }
  }
}

float SheetPicture::Text(const tools::glyphs::GlyphAtlas& glyphs, const std::string& text, float x, float baseline,
                         float size, Rgba colour) {
  const float scale = size / glyphs.em;
  std::size_t at = 0;
  char32_t code = 0, previous = 0;
  while (tools::glyphs::NextCharacter(text, at, code)) {
    const tools::glyphs::AtlasGlyph* g = glyphs.Find(code);
    if (g == nullptr) g = glyphs.Find(U'?');
    if (g == nullptr) continue;
    if (previous != 0) x += glyphs.Kerning(previous, code) * scale;
    const float left = x + g->x_offset * scale, top = baseline + g->y_offset * scale;
    const float w = g->width * scale, h = g->height * scale;
    // Glyphs without pixels, such as a space, skip the drawing but still advance the pen.
    const bool ink = g->width > 0 && g->height > 0;
    for (int py = static_cast<int>(std::floor(top)); ink && py < static_cast<int>(std::ceil(top + h)); ++py) {
      for (int px = static_cast<int>(std::floor(left)); px < static_cast<int>(std::ceil(left + w)); ++px) {
        const float u = g->x + (px + 0.5f - left) / scale;
        const float v = g->y + (py + 0.5f - top) / scale;
        const float field = Sample(glyphs.image, 0, u, v, g->x, g->y, g->width, g->height);
        // A field value of 128 is the glyph's edge and 255 lies a full spread inside it. The scale
        // turns atlas pixels into sheet pixels, so the soft edge stays about one pixel wide at any
        // size: 144 with spread 4 and scale 0.5 gives 0.25, hence a cover of 0.75.
        const float distance = (field - 128.f) / 127.f * glyphs.spread * scale;
        Blend(px, py, colour, std::clamp(distance + 0.5f, 0.f, 1.f));
      }
    }
    x += g->advance * scale;
    previous = code;
  }
  return x;
}

float SheetPicture::TextWidth(const tools::glyphs::GlyphAtlas& glyphs, const std::string& text, float size) const {
  const float scale = size / glyphs.em;
  float x = 0.f;
  std::size_t at = 0;
  char32_t code = 0, previous = 0;
  while (tools::glyphs::NextCharacter(text, at, code)) {
    const tools::glyphs::AtlasGlyph* g = glyphs.Find(code);
    if (g == nullptr) continue;
    // A zero in previous means that no character came before, so the first one gets no kerning.
    if (previous != 0) x += glyphs.Kerning(previous, code) * scale;
    x += g->advance * scale;
    previous = code;
  }
  return x;
}

}  // namespace tools::art
