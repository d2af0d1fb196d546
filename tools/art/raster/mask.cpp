/*
 * Rasterises paths into anti-aliased coverage masks and combines masks. Both rasterisers flatten
 * the path, size a mask to its bounds clipped to the canvas, then fill in the coverage. Fills go
 * edge by edge through an accumulator that must be resolved after the last edge, while strokes
 * measure each pixel's distance to the segments. A mask of width 0 stands for no coverage.
 */
#include "tools/art/raster/mask.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tools::art {
namespace {

// Starts inside out, so the first point sets all four sides and x0 > x1 still means that there
// were no points.
struct Bounds {
  float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
  float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();
};

Bounds BoundsOf(const std::vector<Polyline>& lines) {
  Bounds b;
  for (const Polyline& line : lines) {
    for (Vec2 p : line.points) {
      b.x0 = std::min(b.x0, p.x);
      b.y0 = std::min(b.y0, p.y);
      b.x1 = std::max(b.x1, p.x);
      b.y1 = std::max(b.y1, p.y);
    }
  }
  return b;
}

// `grow` widens the bounds to leave room for soft edges or a stroke's half width. The result has
// width 0 when there are no points or the grown bounds miss the canvas, and callers test for that
// before drawing.
Mask EmptyMaskOver(Bounds b, float grow, int canvas_width, int canvas_height) {
  Mask mask;
  if (b.x0 > b.x1) return mask;
  const int x0 = std::max(0, static_cast<int>(std::floor(b.x0 - grow)));
  const int y0 = std::max(0, static_cast<int>(std::floor(b.y0 - grow)));
  const int x1 = std::min(canvas_width, static_cast<int>(std::ceil(b.x1 + grow)) + 1);
  const int y1 = std::min(canvas_height, static_cast<int>(std::ceil(b.y1 + grow)) + 1);
  if (x1 <= x0 || y1 <= y0) return mask;
  mask.x0 = x0;
  mask.y0 = y0;
  mask.width = x1 - x0;
  mask.height = y1 - y0;
  mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0.f);
  return mask;
}

// Signed-area accumulation: each edge adds, per pixel it crosses, the area it covers to its
// right; a running sum along the row then gives the exact coverage. Rows are w + 2 wide so
// the rightmost pixel's spill has somewhere to go.
class Accumulator {
 public:
  Accumulator(int w, int h) : w_(w), h_(h), cells_(static_cast<std::size_t>(w + 2) * h, 0.f) {}

  void Edge(Vec2 a, Vec2 b) {
    // Parts of an edge outside [0, w] only matter through the cover they pass on, so they
    // are pressed flat against the border: cut at the borders, then clamp each piece.
    float cuts[4] = {0.f, 1.f, 1.f, 1.f};
    int n = 1;
    if (a.x != b.x) {
      for (float border : {0.f, static_cast<float>(w_)}) {
        const float t = (border - a.x) / (b.x - a.x);
        if (t > 0.f && t < 1.f) cuts[n++] = t;
      }
    }
    // An edge running right to left meets the right border first. With w_ = 10 and x going from 15
    // to -5, the cuts are found as 0.75 and 0.25 and must be swapped so that the pieces follow one
    // another.
    if (n == 3 && cuts[2] < cuts[1]) std::swap(cuts[1], cuts[2]);
    cuts[n++] = 1.f;
    for (int i = 0; i + 1 < n; ++i) {
      Vec2 p = Lerp(a, b, cuts[i]), q = Lerp(a, b, cuts[i + 1]);
      // Clamping also absorbs rounding in Lerp, which keeps the cell indices in Line within the
      // row.
      p.x = std::clamp(p.x, 0.f, static_cast<float>(w_));
      q.x = std::clamp(q.x, 0.f, static_cast<float>(w_));
      Line(p, q);
    }
  }

  // The absolute value makes the result independent of the winding direction, and the cap holds
  // doubly wound areas at 1. The mask must have the accumulator's own width and height.
  void Resolve(Mask& mask) const {
    for (int y = 0; y < h_; ++y) {
      float sum = 0.f;
      const float* row = &cells_[static_cast<std::size_t>(y) * (w_ + 2)];
      float* out = &mask.coverage[static_cast<std::size_t>(y) * w_];
      for (int x = 0; x < w_; ++x) {
        sum += row[x];
        out[x] = std::min(1.f, std::fabs(sum));
      }
    }
  }

 private:
  void Line(Vec2 p0, Vec2 p1) {
    // A level piece covers no height, and the slope below would divide by almost zero.
    if (std::fabs(p0.y - p1.y) < 1e-6f) return;
    float dir = 1.f;
    if (p0.y > p1.y) {
      std::swap(p0, p1);
      dir = -1.f;
    }
    const float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
    float x = p0.x;
    // Moves x along the edge to the top row. From (2, -4) with dxdy 0.5, the walk starts at x = 4.
    if (p0.y < 0.f) x -= p0.y * dxdy;
    const int ystart = std::max(0, static_cast<int>(std::floor(p0.y)));
    const int yend = std::min(h_, static_cast<int>(std::ceil(p1.y)));
    for (int y = ystart; y < yend; ++y) {
      float* row = &cells_[static_cast<std::size_t>(y) * (w_ + 2)];
      const float dy = std::min(static_cast<float>(y + 1), p1.y) - std::max(static_cast<float>(y), p0.y);
      const float xnext = x + dxdy * dy;
      const float d = dy * dir;
      const float xa = std::min(x, xnext), xb = std::max(x, xnext);
      const float xa_floor = std::floor(xa);
      const int xai = static_cast<int>(xa_floor);
      const float xb_ceil = std::ceil(xb);
      const int xbi = static_cast<int>(xb_ceil);
      if (xbi <= xai + 1) {
        // xmf is the edge's mean distance from the left side of the pixel. A vertical edge at x =
        // 3.25 through a full row adds 0.75 to cell 3 and 0.25 to cell 4, so the running sum reads
        // 0.75, then 1. An edge pressed against the right border writes cells w_ and w_ + 1, which
        // Resolve does not read.
        const float xmf = 0.5f * (x + xnext) - xa_floor;
        row[xai] += d - d * xmf;
        row[xai + 1] += d * xmf;
      } else {
        // The edge crosses several pixels: triangles at both ends (a0, am) and equal steps of s
        // between them. The shares add up to d, or the rest of the row would be off. From x = 0.5
        // to 2.5 over a full row they are 0.0625, 0.4375, 0.4375 and 0.0625.
        const float s = 1.f / (xb - xa);
        const float xaf = xa - xa_floor;
        const float a0 = 0.5f * s * (1.f - xaf) * (1.f - xaf);
        const float xbf = xb - xb_ceil + 1.f;
        const float am = 0.5f * s * xbf * xbf;
        row[xai] += d * a0;
        if (xbi == xai + 2) {
          row[xai + 1] += d * (1.f - a0 - am);
        } else {
          const float a1 = s * (1.5f - xaf);
          row[xai + 1] += d * (a1 - a0);
          for (int xi = xai + 2; xi < xbi - 1; ++xi) row[xi] += d * s;
          const float a2 = a1 + static_cast<float>(xbi - xai - 3) * s;
          row[xbi - 1] += d * (1.f - a2 - am);
        }
        row[xbi] += d * am;
      }
      x = xnext;
    }
  }

  int w_, h_;
  std::vector<float> cells_;
};

// Without `union_bounds` the result covers a's rectangle alone, which suits an op that gives 0
// wherever a is 0. With it, an empty mask has to be skipped, since its rectangle at (0, 0) would
// stretch the bounds to the canvas corner.
template <typename Op>
Mask Combine(const Mask& a, const Mask& b, bool union_bounds, Op op) {
  Mask out;
  int x0, y0, x1, y1;
  if (union_bounds) {
    if (a.width == 0) return b;
    if (b.width == 0) return a;
    x0 = std::min(a.x0, b.x0);
    y0 = std::min(a.y0, b.y0);
    x1 = std::max(a.x0 + a.width, b.x0 + b.width);
    y1 = std::max(a.y0 + a.height, b.y0 + b.height);
  } else {
    x0 = a.x0;
    y0 = a.y0;
    x1 = a.x0 + a.width;
    y1 = a.y0 + a.height;
  }
  if (x1 <= x0 || y1 <= y0) return out;
  out.x0 = x0;
  out.y0 = y0;
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      out.coverage[static_cast<std::size_t>(y - y0) * out.width + (x - x0)] = op(a.At(x, y), b.At(x, y));
    }
  }
  return out;
}

}  // namespace

Mask FillMask(const Path& path, int canvas_width, int canvas_height) {
  const std::vector<Polyline> lines = path.Flatten();
  Mask mask = EmptyMaskOver(BoundsOf(lines), 1.f, canvas_width, canvas_height);
  if (mask.width == 0) return mask;
  Accumulator acc(mask.width, mask.height);
  // The accumulator works in coordinates relative to the mask's corner.
  const Vec2 origin{static_cast<float>(mask.x0), static_cast<float>(mask.y0)};
  for (const Polyline& line : lines) {
    const std::size_t n = line.points.size();
    // Filling treats every contour as closed.
    for (std::size_t i = 0; i < n; ++i) {
      acc.Edge(line.points[i] - origin, line.points[(i + 1) % n] - origin);
    }
  }
  acc.Resolve(mask);
  return mask;
}

Mask StrokeMask(const Path& path, float width, int canvas_width, int canvas_height) {
  const std::vector<Polyline> lines = path.Flatten();
  const float r = width * 0.5f;
  Mask mask = EmptyMaskOver(BoundsOf(lines), r + 1.f, canvas_width, canvas_height);
  if (mask.width == 0) return mask;
  auto segment = [&](Vec2 a, Vec2 b) {
    const int sx0 = std::max(mask.x0, static_cast<int>(std::floor(std::min(a.x, b.x) - r - 1.f)));
    const int sy0 = std::max(mask.y0, static_cast<int>(std::floor(std::min(a.y, b.y) - r - 1.f)));
    const int sx1 = std::min(mask.x0 + mask.width, static_cast<int>(std::ceil(std::max(a.x, b.x) + r + 1.f)));
    const int sy1 = std::min(mask.y0 + mask.height, static_cast<int>(std::ceil(std::max(a.y, b.y) + r + 1.f)));
    for (int y = sy0; y < sy1; ++y) {
      for (int x = sx0; x < sx1; ++x) {
        const float d = SegmentDistance({x + 0.5f, y + 0.5f}, a, b);
        // A one-pixel ramp centred on the stroke's border: with r = 2, coverage is 1 up to
        // distance 1.5, 0.5 at 2 and 0 from 2.5.
        const float c = std::clamp(r - d + 0.5f, 0.f, 1.f);
        float& cell = mask.coverage[static_cast<std::size_t>(y - mask.y0) * mask.width + (x - mask.x0)];
        // Taking the maximum rather than a sum keeps joints, where neighbouring segments overlap,
        // from getting darker.
        cell = std::max(cell, c);
      }
    }
  };
  for (const Polyline& line : lines) {
    const std::size_t n = line.points.size();
    for (std::size_t i = 0; i + 1 < n; ++i) segment(line.points[i], line.points[i + 1]);
    // Flatten drops contours of fewer than two points, so n - 1 is a valid index.
    if (line.closed) segment(line.points[n - 1], line.points[0]);
  }
  return mask;
}

Mask Intersect(const Mask& a, const Mask& b) {
  return Combine(a, b, false, [](float x, float y) { return x * y; });
}

// Two half-covered pixels give 0.75, and the result cannot pass 1.
Mask Union(const Mask& a, const Mask& b) {
  return Combine(a, b, true, [](float x, float y) { return x + y - x * y; });
}

}  // namespace tools::art
