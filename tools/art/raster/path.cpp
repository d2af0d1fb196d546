/*
 * Records outlines as a list of drawing commands and turns them into polylines on demand. The
 * shape helpers append ordinary move, line, curve and close commands, so everything ends up in the
 * same list. Curves stay exact until Flatten, which replays the commands with a pen position and
 * picks the number of segments from each curve's bend. Transforming before flattening therefore
 * applies the tolerance at the final scale.
 */
#include "tools/art/raster/path.h"

#include <algorithm>
#include <cmath>

namespace tools::art {

Path& Path::MoveTo(Vec2 p) {
  commands_.push_back({Verb::kMove, {p, {}, {}}});
  return *this;
}

Path& Path::LineTo(Vec2 p) {
  commands_.push_back({Verb::kLine, {p, {}, {}}});
  return *this;
}

Path& Path::QuadTo(Vec2 c, Vec2 p) {
  commands_.push_back({Verb::kQuad, {c, p, {}}});
  return *this;
}

Path& Path::CubicTo(Vec2 c1, Vec2 c2, Vec2 p) {
  commands_.push_back({Verb::kCubic, {c1, c2, p}});
  return *this;
}

Path& Path::Close() {
  commands_.push_back({Verb::kClose, {}});
  return *this;
}

Path& Path::AddEllipse(Vec2 c, float rx, float ry, bool reverse) {
  // Four cubic quarters; the magic number puts the curve's midpoint on the circle.
  const float k = 0.5522847f;
  // Flipping the sign of y visits the quarters in the opposite order from the same starting point,
  // which reverses the winding.
  const float sy = reverse ? -1.f : 1.f;
  MoveTo({c.x + rx, c.y});
  CubicTo({c.x + rx, c.y + sy * k * ry}, {c.x + k * rx, c.y + sy * ry}, {c.x, c.y + sy * ry});
  CubicTo({c.x - k * rx, c.y + sy * ry}, {c.x - rx, c.y + sy * k * ry}, {c.x - rx, c.y});
  CubicTo({c.x - rx, c.y - sy * k * ry}, {c.x - k * rx, c.y - sy * ry}, {c.x, c.y - sy * ry});
  CubicTo({c.x + k * rx, c.y - sy * ry}, {c.x + rx, c.y - sy * k * ry}, {c.x + rx, c.y});
  return Close();
}

Path& Path::AddRoundedRect(float x, float y, float w, float h, float radius, bool reverse) {
  // Limits the radius to half the shorter side, so corners cannot overlap: a 100 x 20 rectangle
  // with radius 30 gets 10.
  const float r = std::min(radius, std::min(w, h) * 0.5f);
  const float k = 0.5522847f * r;
  // Built apart so that the mirroring for `reverse` leaves earlier contours alone.
  Path one;
  one.MoveTo({x + r, y});
  one.LineTo({x + w - r, y});
  one.CubicTo({x + w - r + k, y}, {x + w, y + r - k}, {x + w, y + r});
  one.LineTo({x + w, y + h - r});
  one.CubicTo({x + w, y + h - r + k}, {x + w - r + k, y + h}, {x + w - r, y + h});
  one.LineTo({x + r, y + h});
  one.CubicTo({x + r - k, y + h}, {x, y + h - r + k}, {x, y + h - r});
  one.LineTo({x, y + r});
  one.CubicTo({x, y + r - k}, {x + r - k, y}, {x + r, y});
  one.Close();
  if (!reverse) return AddPath(one);
  // Mirroring about the rectangle's middle reverses the winding and keeps the shape.
  return AddPath(one.Transformed(Affine::Translate(0.f, -(2.f * y + h)).Then(Affine::Scale(1.f, -1.f))));
}

Path& Path::AddPolygon(const std::vector<Vec2>& points) {
  if (points.empty()) return *this;
  MoveTo(points[0]);
  for (std::size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
  return Close();
}

Path& Path::AddPath(const Path& other) {
  commands_.insert(commands_.end(), other.commands_.begin(), other.commands_.end());
  return *this;
}

Path Path::Transformed(const Affine& t) const {
  Path out = *this;
  // Moving the control points is enough, because an affine map of a Bézier curve is the curve of
  // its mapped points. Slots a verb does not use are changed too, but Flatten does not read them.
  for (Command& command : out.commands_) {
    for (Vec2& p : command.p) p = t.Apply(p);
  }
  return out;
}

std::vector<Polyline> Path::Flatten(float tolerance) const {
  std::vector<Polyline> out;
  Vec2 pen{}, start{};
  auto current = [&]() -> Polyline& {
    // Drawing without a MoveTo, at the beginning or after a Close, opens a new contour at the pen.
    if (out.empty() || out.back().closed) {
      out.push_back({{pen}, false});
    }
    return out.back();
  };
  // Wang's bound on the number of segments that keeps the curve within `tolerance`.
  auto segments = [&](float second_difference, float degree_factor) {
    // A cubic with a second difference of 10 at tolerance 0.05 needs sqrt(150), rounded up to 13
    // segments. The cap of 256 takes precedence over the tolerance on very large curves.
    const float n = std::ceil(std::sqrt(degree_factor * second_difference / tolerance));
    return std::max(1, std::min(256, static_cast<int>(n)));
  };
  for (const Command& command : commands_) {
    switch (command.verb) {
      case Verb::kMove:
        pen = start = command.p[0];
        out.push_back({{pen}, false});
        break;
      case Verb::kLine:
        current().points.push_back(command.p[0]);
        pen = command.p[0];
        break;
      case Verb::kQuad: {
        Polyline& line = current();
        const Vec2 p0 = pen, p1 = command.p[0], p2 = command.p[1];
        const int n = segments(Length(p0 - p1 * 2.f + p2), 0.25f);
        // Starts at 1 because the contour already ends at p0.
        for (int i = 1; i <= n; ++i) {
          const float t = static_cast<float>(i) / n;
          line.points.push_back(Lerp(Lerp(p0, p1, t), Lerp(p1, p2, t), t));
        }
        pen = p2;
        break;
      }
      case Verb::kCubic: {
        Polyline& line = current();
        const Vec2 p0 = pen, p1 = command.p[0], p2 = command.p[1], p3 = command.p[2];
        // The larger of the two second differences bounds the bend of the whole cubic.
        const float dd = std::max(Length(p0 - p1 * 2.f + p2), Length(p1 - p2 * 2.f + p3));
        const int n = segments(dd, 0.75f);
        for (int i = 1; i <= n; ++i) {
          const float t = static_cast<float>(i) / n;
          const Vec2 a = Lerp(p0, p1, t), b = Lerp(p1, p2, t), c = Lerp(p2, p3, t);
          line.points.push_back(Lerp(Lerp(a, b, t), Lerp(b, c, t), t));
        }
        pen = p3;
        break;
      }
      case Verb::kClose:
        if (!out.empty() && !out.back().closed) out.back().closed = true;
        // The pen returns to the contour's start, so later commands continue from there.
        pen = start;
        break;
    }
  }
  // A lone MoveTo leaves a single point, which has no edge to fill or stroke.
  out.erase(std::remove_if(out.begin(), out.end(), [](const Polyline& p) { return p.points.size() < 2; }),
            out.end());
  return out;
}

}  // namespace tools::art
