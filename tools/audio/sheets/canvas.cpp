/*
 * Draws into an RGB byte buffer in memory and saves it as a PNG. Text turns letters into
 * rectangles for Fill, and Fill hands each pixel to Set, which drops whatever lies outside the
 * picture. Pixels are stored row by row, three bytes each without padding, and WritePng relies on
 * that for its stride. The stb implementation macro may be defined in only one source file of a
 * program.
 */
#include "tools/audio/sheets/canvas.h"

#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>

namespace tools::audio {

Canvas::Canvas(int width, int height, Rgb background)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 3) {
  Fill(0, 0, width, height, background);
}

void Canvas::Set(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 3];
  p[0] = colour.r;
  p[1] = colour.g;
  p[2] = colour.b;
}

void Canvas::Fill(int x, int y, int w, int h, Rgb colour) {
  for (int yy = std::max(0, y); yy < std::min(height_, y + h); ++yy) {
    for (int xx = std::max(0, x); xx < std::min(width_, x + w); ++xx) Set(xx, yy, colour);
  }
}

void Canvas::Text(int x, int y, const std::string& text, Rgb colour, int scale) {
  // The font hands back quads of four vertices, 16 bytes each, position first.
  std::vector<char> vertices(64 * (text.size() + 1) * 16);
  const int quads = stb_easy_font_print(0.0f, 0.0f, const_cast<char*>(text.c_str()), nullptr, vertices.data(),
                                        static_cast<int>(vertices.size()));
  const float* v = reinterpret_cast<const float*>(vertices.data());
  for (int q = 0; q < quads; ++q) {
    // A quad is 64 bytes, or 16 floats, four to a vertex. Floats 0 and 1 are one corner and 8 and
    // 9 the opposite one, which is enough for an upright rectangle.
    const float* quad = v + q * 16;
    const float x0 = quad[0], y0 = quad[1], x1 = quad[8], y1 = quad[9];
    Fill(x + static_cast<int>(x0 * scale), y + static_cast<int>(y0 * scale), static_cast<int>((x1 - x0) * scale),
         static_cast<int>((y1 - y0) * scale), colour);
  }
}

bool Canvas::WritePng(const std::string& path) const {
  return stbi_write_png(path.c_str(), width_, height_, 3, pixels_.data(), width_ * 3) != 0;
}

}  // namespace tools::audio
