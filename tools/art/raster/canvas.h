#pragma once

#include <vector>

#include "tools/art/image/image.h"
#include "tools/art/raster/mask.h"
#include "tools/art/raster/paint.h"

namespace tools::art {

// A picture being drawn: premultiplied floating-point RGBA, painted with source-over.
class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  void Draw(const Mask& mask, const Paint& paint, float opacity = 1.f);
  void Fill(const Path& path, const Paint& paint, float opacity = 1.f);
  void Stroke(const Path& path, float width, const Paint& paint, float opacity = 1.f);
  // Paints the shape with a border of `outline` pixels around it in one pass, so the border
  // never shows through the fill's anti-aliased edge.
  void FillOutlined(const Path& path, const Paint& paint, Rgba outline_colour, float outline);

  Mask Fills(const Path& path) const { return FillMask(path, width_, height_); }
  Mask Strokes(const Path& path, float width) const { return StrokeMask(path, width, width_, height_); }

  // Rounds to 8 bits, straight alpha.
  Image ToImage() const;

 private:
  int width_, height_;
  std::vector<float> pixels_;
};

}  // namespace tools::art
