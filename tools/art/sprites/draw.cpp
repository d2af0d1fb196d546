/*
 * Supplies the shapes, paints and finishing steps that the sprite builders share. The shape
 * functions return paths in canvas pixels, Sticker, Within and Shine put them on a canvas, and
 * Finish turns the canvas into a named sprite once the drawing is done.
 */
#include "tools/art/sprites/draw.h"

#include <cmath>

#include "tools/art/sprites/style.h"

namespace tools::art {

Path Circle(Vec2 c, float r) { return Path().AddCircle(c, r); }
Path Ellipse(Vec2 c, float rx, float ry) { return Path().AddEllipse(c, rx, ry); }
Path RoundRect(float x, float y, float w, float h, float r) { return Path().AddRoundedRect(x, y, w, h, r); }
Path Poly(std::initializer_list<Vec2> points) { return Path().AddPolygon(points); }

Path Star(Vec2 c, float outer, float inner, int points, float rotation) {
  std::vector<Vec2> p;
  for (int i = 0; i < points * 2; ++i) {
    // The last term turns the first tip to the top, as y grows downwards. Five points make ten
    // corners, 36 degrees apart, with tips and notches taking turns.
    const float a = rotation + static_cast<float>(i) * 3.14159265f / points - 1.5707963f;
    const float r = i % 2 == 0 ? outer : inner;
    p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return Path().AddPolygon(p);
}

// Starts at the bottom tip, 0.9 s below c, and goes up the left lobe to the notch at 0.5 s above
// c, then mirrors that down the right.
Path Heart(Vec2 c, float s) {
  Path p;
  p.MoveTo({c.x, c.y + 0.9f * s});
  p.CubicTo({c.x - 0.35f * s, c.y + 0.6f * s}, {c.x - 1.0f * s, c.y + 0.2f * s}, {c.x - 1.0f * s, c.y - 0.3f * s});
  p.CubicTo({c.x - 1.0f * s, c.y - 0.85f * s}, {c.x - 0.3f * s, c.y - 1.05f * s}, {c.x, c.y - 0.5f * s});
  p.CubicTo({c.x + 0.3f * s, c.y - 1.05f * s}, {c.x + 1.0f * s, c.y - 0.85f * s}, {c.x + 1.0f * s, c.y - 0.3f * s});
  p.CubicTo({c.x + 1.0f * s, c.y + 0.2f * s}, {c.x + 0.35f * s, c.y + 0.6f * s}, {c.x, c.y + 0.9f * s});
  return p.Close();
}

Path Capsule(Vec2 a, Vec2 b, float r) {
  const Vec2 d = b - a;
  const float len = Length(d);
  const float angle = std::atan2(d.y, d.x);
  // Builds the bar along the x axis with its first round end centred on the origin, then rotates
  // and then moves it. Moving first would swing the bar around the canvas corner. If a equals b,
  // the length is 0 and a round dot remains.
  return RoundRect(-r, -r, len + 2.f * r, 2.f * r, r)
      .Transformed(Affine::Rotate(angle).Then(Affine::Translate(a.x, a.y)));
}

Paint Vertical(float y0, float y1, Rgba top, Rgba bottom) {
  return Paint::Linear({0.f, y0}, {0.f, y1}, {{0.f, top}, {1.f, bottom}});
}

void Sticker(Canvas& canvas, const Path& shape, const Paint& fill, float outline) {
  canvas.FillOutlined(shape, fill, style::kInk, outline);
}

void Within(Canvas& canvas, const Path& shape, const Path& region, const Paint& paint, float opacity) {
  // Intersects the two coverages, so the paint stops at the shape's edge even where the region
  // reaches beyond it.
  canvas.Draw(Intersect(canvas.Fills(region), canvas.Fills(shape)), paint, opacity);
}

void Shine(Canvas& canvas, const Path& shape, Vec2 c, float rx, float ry, float opacity) {
  Within(canvas, shape, Ellipse(c, rx, ry), style::kWhite, opacity);
}

Sprite Finish(const std::string& name, const Canvas& canvas, NineSlice border) {
  return Sprite{name, canvas.ToImage(), border};
}

}  // namespace tools::art
