/*
 * Draws paths onto a float RGBA picture and converts the result to eight bits. Fill, Stroke and
 * FillOutlined turn paths into coverage masks, and Draw blends a paint through a mask over what is
 * already there. Colours are held multiplied by their alpha until ToImage divides it out again.
 */
#include "tools/art/raster/canvas.h"

#include <algorithm>
#include <cmath>

namespace tools::art {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 0.f) {}

void Canvas::Draw(const Mask& mask, const Paint& paint, float opacity) {
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      const float cover = mask.coverage[static_cast<std::size_t>(y) * mask.width + x] * opacity;
      if (cover <= 0.f) continue;
      // These index the canvas without a bounds check, so a mask must lie wholly inside it.
      const int px = mask.x0 + x, py = mask.y0 + y;
      const Rgba c = paint.At(px + 0.5f, py + 0.5f);
      const float a = c.a * cover;
      float* d = &pixels_[(static_cast<std::size_t>(py) * width_ + px) * 4];
      // Half-covered opaque red over opaque white gives red 0.5 + 0.5 = 1, green and blue 0.5, and
      // alpha 1.
      d[0] = c.r * a + d[0] * (1.f - a);
      d[1] = c.g * a + d[1] * (1.f - a);
      d[2] = c.b * a + d[2] * (1.f - a);
      d[3] = a + d[3] * (1.f - a);
    }
  }
}

void Canvas::Fill(const Path& path, const Paint& paint, float opacity) { Draw(Fills(path), paint, opacity); }

void Canvas::Stroke(const Path& path, float width, const Paint& paint, float opacity) {
  Draw(Strokes(path, width), paint, opacity);
}

void Canvas::FillOutlined(const Path& path, const Paint& paint, Rgba outline_colour, float outline) {
  const Mask fill = Fills(path);
  // A stroke is centred on the path, so twice the width leaves the wanted outline outside it. The
  // fill drawn next covers the inner half, and the union leaves no gap between them.
  Draw(Union(fill, Strokes(path, outline * 2.f)), outline_colour);
  Draw(fill, paint);
}

Image Canvas::ToImage() const {
  Image image(width_, height_, 4);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width_) * height_; ++i) {
    const float* s = &pixels_[i * 4];
    std::uint8_t* d = &image.pixels[i * 4];
    const float a = std::clamp(s[3], 0.f, 1.f);
    for (int c = 0; c < 3; ++c) {
      // Fully transparent pixels come out black, which is why the atlas spreads neighbouring
      // colours into them.
      const float straight = a > 0.f ? s[c] / a : 0.f;
      d[c] = static_cast<std::uint8_t>(std::lround(std::clamp(straight, 0.f, 1.f) * 255.f));
    }
    d[3] = static_cast<std::uint8_t>(std::lround(a * 255.f));
  }
  return image;
}

}  // namespace tools::art
