/*
 * Paints a lighthouse above a night sea as layered vector shapes and returns the picture. The
 * scene functions work in a fixed 512-unit square and draw through one painter, which scales
 * coordinates, gradients and line widths to the size asked for. Later layers cover earlier ones,
 * so the order matters: sky, beams, lighthouse, sea. The rounded variant renders the same square,
 * then fades the alpha at its corners.
 */
#include "tools/art/icons/app_icon.h"

#include <algorithm>
#include <cmath>

#include "tools/art/raster/canvas.h"
#include "tools/art/sprites/draw.h"
#include "tools/art/sprites/style.h"

namespace tools::art {
namespace {

using namespace style;

// Drawn on a 512-unit square, scaled to the icon's size.
constexpr float kUnits = 512.f;

// Outlines scale with the shapes: 7 units become 2.625 pixels at size 192. The painter keeps a
// reference to the canvas, which must outlive it.
class IconPainter {
 public:
  IconPainter(Canvas& canvas, float scale) : c_(canvas), s_(scale) {}

  Path At(const Path& path) const { return path.Transformed(Affine::Scale(s_, s_)); }
  Paint Down(float y0, float y1, Rgba top, Rgba bottom) const { return Vertical(y0 * s_, y1 * s_, top, bottom); }
  void Fill(const Path& path, const Paint& paint, float opacity = 1.f) { c_.Fill(At(path), paint, opacity); }
  void Sticker(const Path& path, const Paint& paint, float outline) {
    tools::art::Sticker(c_, At(path), paint, outline * s_);
  }
  void Stroke(const Path& path, float width, const Paint& paint, float opacity = 1.f) {
    c_.Stroke(At(path), width * s_, paint, opacity);
  }
  void Within(const Path& shape, const Path& region, const Paint& paint, float opacity) {
    tools::art::Within(c_, At(shape), At(region), paint, opacity);
  }

 private:
  Canvas& c_;
  float s_;
};

void Sky(IconPainter& p) {
  p.Fill(Poly({{0, 0}, {kUnits, 0}, {kUnits, kUnits}, {0, kUnits}}), p.Down(0, kUnits, Hex(0x0b2a45), kSeaDeep));
  for (const Vec2 star : {Vec2{110, 120}, Vec2{400, 96}, Vec2{360, 170}, Vec2{150, 200}, Vec2{290, 80}}) {
    p.Fill(Star(star, 9, 3.5f, 4, 0.f), Hex(0xfff6b0), 0.9f);
  }
}

// The beam fanning out both ways from the lamp.
void Beams(IconPainter& p, Vec2 lamp) {
  for (const float side : {-1.f, 1.f}) {
    for (int i = 0; i < 3; ++i) {
      // Wedges of 0.1 radians with gaps as wide: 0.08 to 0.18, 0.28 to 0.38 and 0.48 to 0.58,
      // fading from 0.45 to 0.25 opacity. The sine is subtracted because y grows downwards.
      const float a = 0.08f + i * 0.2f;
      const float b = a + 0.1f;
      const float reach = 300.f;
      p.Fill(Poly({lamp, {lamp.x + side * reach * std::cos(a), lamp.y - reach * std::sin(a)},
                   {lamp.x + side * reach * std::cos(b), lamp.y - reach * std::sin(b)}}),
             Hex(0xfff6b0), 0.45f - i * 0.1f);
    }
  }
}

void Lighthouse(IconPainter& p) {
  // The rock it stands on.
  p.Sticker(Ellipse({256, 382}, 92, 26), p.Down(356, 408, Hex(0x8c7a66), Hex(0x4f4236)), 7);
  const Path tower = Poly({{214, 380}, {298, 380}, {282, 214}, {230, 214}});
  p.Sticker(tower, Hex(0xffffff), 7);
  for (const float y : {246.f, 316.f}) {
    // The strip is wider than the tower, and Within trims it to the tapering sides.
    p.Within(tower, Poly({{150, y}, {362, y}, {362, y + 34}, {150, y + 34}}), kRed, 1.f);
  }
  p.Within(tower, Poly({{256, 200}, {320, 200}, {320, 400}, {256, 400}}), kInk, 0.12f);
  // From here each part overlaps the one below it, so the order counts: this slab, from 200 to
  // 218, covers the tower's top edge at 214.
  p.Sticker(RoundRect(214, 200, 84, 18, 6), kWoodDark, 6);
  p.Sticker(RoundRect(228, 152, 56, 50, 8), p.Down(152, 202, Hex(0xfffbd0), kGold), 6);
  p.Sticker(Poly({{218, 156}, {294, 156}, {256, 112}}), kRed, 6);
  p.Fill(Circle({256, 107}, 7), kRedDark);
}

void Waves(IconPainter& p) {
  Path sea;
  sea.MoveTo({0, kUnits});
  sea.LineTo({0, 400});
  const int crests = 5;
  const float step = kUnits / crests;
  for (int i = 0; i < crests; ++i) {
    const float x = i * step;
    // Both control points sit at 382, so a crest peaks three quarters of the way there, at 386.5.
    // Each curve starts where the last ended, and the fifth ends at the right edge.
    sea.CubicTo({x + step * 0.3f, 382}, {x + step * 0.7f, 382}, {x + step, 400});
  }
  sea.LineTo({kUnits, kUnits});
  sea.Close();
  p.Sticker(sea, p.Down(382, kUnits, Hex(0x5fd0ff), kSeaDeep), 7);
  for (int i = 0; i < crests; ++i) {
    const float x = i * step;
    p.Stroke(Path().MoveTo({x + step * 0.25f, 396}).CubicTo({x + step * 0.4f, 388}, {x + step * 0.6f, 388},
                                                            {x + step * 0.75f, 396}),
             6, kWhite, 0.85f);
  }
  p.Stroke(Path().MoveTo({150, 450}).CubicTo({200, 440}, {312, 440}, {362, 450}), 5, kWhite, 0.5f);
}

}  // namespace

Image AppIcon(int size) {
  Canvas canvas(size, size);
  IconPainter p(canvas, static_cast<float>(size) / kUnits);
  Sky(p);
  // This point is the centre of the lamp room in Lighthouse, which then covers the spot where the
  // beams meet; move both together.
  Beams(p, {256, 177});
  Lighthouse(p);
  Waves(p);
  return canvas.ToImage();
}

Image RoundedAppIcon(int size) {
  Image image = AppIcon(size);
  const float radius = 0.2f * size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Distance past the rounded corner's arc, from the pixel's centre; a pixel's width of
      // soft edge.
      const float dx = std::max(0.f, std::abs(x + 0.5f - size * 0.5f) - (size * 0.5f - radius));
      const float dy = std::max(0.f, std::abs(y + 0.5f - size * 0.5f) - (size * 0.5f - radius));
      // At size 512 the radius is 102.4. A pixel midway along an edge lies 101.9 out and keeps
      // full cover; the corner pixel lies about 144 out and gets none.
      const float cover = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.f, 1.f);
      std::uint8_t& alpha = image.At(x, y)[3];
      alpha = static_cast<std::uint8_t>(std::lround(alpha * cover));
    }
  }
  return image;
}

}  // namespace tools::art
