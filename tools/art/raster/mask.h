#pragma once

#include <vector>

#include "tools/art/raster/path.h"

namespace tools::art {

// Coverage from 0 to 1 over a rectangle of a canvas; outside it the coverage is 0.
struct Mask {
  int x0 = 0, y0 = 0, width = 0, height = 0;
  std::vector<float> coverage;

  float At(int x, int y) const {
    if (x < x0 || y < y0 || x >= x0 + width || y >= y0 + height) return 0.f;
    return coverage[static_cast<std::size_t>(y - y0) * width + (x - x0)];
  }
};

// Exact-area anti-aliased fill (non-zero winding) of `path` on a canvas of the given size.
Mask FillMask(const Path& path, int canvas_width, int canvas_height);
// Round-capped, round-joined stroke of the given width along the path's outline.
Mask StrokeMask(const Path& path, float width, int canvas_width, int canvas_height);

Mask Intersect(const Mask& a, const Mask& b);
Mask Union(const Mask& a, const Mask& b);

}  // namespace tools::art
