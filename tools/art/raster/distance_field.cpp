/*
 * Turns a filled outline into one byte per pixel in two passes. The first lowers each pixel's
 * distance to that of the nearest edge, and the second walks every row to find which pixels lie
 * inside and gives the distance its sign. Both passes read the same edge list, so they agree on
 * the shape.
 */
#include "tools/art/raster/distance_field.h"

#include <algorithm>
#include <cmath>

namespace tools::art {

std::vector<std::uint8_t> DistanceField(const Path& outline, Vec2 origin, int width, int height, float spread) {
  const std::vector<Polyline> contours = outline.Transformed(Affine::Translate(-origin.x, -origin.y)).Flatten(0.02f);
  // Pixels no edge reaches keep this value, which encodes to 1 outside and 255 inside.
  std::vector<float> distance(static_cast<std::size_t>(width) * height, spread);

  struct Edge {
    Vec2 a, b;
  };
  std::vector<Edge> edges;
  for (const Polyline& contour : contours) {
    const std::size_t n = contour.points.size();
    for (std::size_t i = 0; i < n; ++i) edges.push_back({contour.points[i], contour.points[(i + 1) % n]});
  }

  // Only pixels within `spread` of an edge can hold anything but the clamped value.
  for (const Edge& e : edges) {
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(e.a.x, e.b.x) - spread)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(e.a.y, e.b.y) - spread)));
    const int x1 = std::min(width, static_cast<int>(std::ceil(std::max(e.a.x, e.b.x) + spread)) + 1);
    const int y1 = std::min(height, static_cast<int>(std::ceil(std::max(e.a.y, e.b.y) + spread)) + 1);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        float& d = distance[static_cast<std::size_t>(y) * width + x];
        d = std::min(d, SegmentDistance({x + 0.5f, y + 0.5f}, e.a, e.b));
      }
    }
  }

  // Inside or outside by the non-zero rule, one scanline through the pixel centres per row.
  std::vector<std::uint8_t> out(distance.size());
  std::vector<std::pair<float, int>> crossings;
  for (int y = 0; y < height; ++y) {
    const float cy = y + 0.5f;
    crossings.clear();
    for (const Edge& e : edges) {
      // The half-open test counts a vertex lying on the scanline once, and drops horizontal edges,
      // so the division below cannot be by zero.
      if ((e.a.y <= cy) == (e.b.y <= cy)) continue;
      const float t = (cy - e.a.y) / (e.b.y - e.a.y);
      crossings.push_back({e.a.x + (e.b.x - e.a.x) * t, e.b.y > e.a.y ? 1 : -1});
    }
    std::sort(crossings.begin(), crossings.end());
    std::size_t next = 0;
    int winding = 0;
    for (int x = 0; x < width; ++x) {
      const float cx = x + 0.5f;
      while (next < crossings.size() && crossings[next].first < cx) winding += crossings[next++].second;
      const float d = distance[static_cast<std::size_t>(y) * width + x];
      const float signed_distance = winding != 0 ? d : -d;
      // `spread` must be positive. With a spread of 4, a pixel 2 inside gives 128 + 63.5 and is
      // stored as 192.
      const float value = 128.f + 127.f * signed_distance / spread;
      out[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.f, 255.f)));
    }
  }
  return out;
}

}  // namespace tools::art
