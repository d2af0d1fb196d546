#pragma once

#include <vector>

#include "tools/art/raster/vec2.h"

namespace tools::art {

// One flattened contour; closed contours join their last point back to the first.
struct Polyline {
  std::vector<Vec2> points;
  bool closed = false;
};

// Outlines made of lines and Bézier curves, in pixel coordinates (y down). Filled with the
// non-zero rule, so a hole is a contour wound the other way.
class Path {
 public:
  Path& MoveTo(Vec2 p);
  Path& LineTo(Vec2 p);
  Path& QuadTo(Vec2 c, Vec2 p);
  Path& CubicTo(Vec2 c1, Vec2 c2, Vec2 p);
  Path& Close();

  // Whole contours, wound clockwise on screen unless `reverse`.
  Path& AddEllipse(Vec2 centre, float rx, float ry, bool reverse = false);
  Path& AddCircle(Vec2 centre, float r, bool reverse = false) { return AddEllipse(centre, r, r, reverse); }
  Path& AddRoundedRect(float x, float y, float w, float h, float radius, bool reverse = false);
  Path& AddPolygon(const std::vector<Vec2>& points);
  Path& AddPath(const Path& other);

  Path Transformed(const Affine& transform) const;
  std::vector<Polyline> Flatten(float tolerance = 0.05f) const;

 private:
  enum class Verb { kMove, kLine, kQuad, kCubic, kClose };
  struct Command {
    Verb verb;
    Vec2 p[3];
  };
  std::vector<Command> commands_;
};

}  // namespace tools::art
