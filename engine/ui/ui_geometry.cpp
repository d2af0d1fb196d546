/*
 * Turns a sprite or laid-out text into textured quads in the element's own space, where y points
 * up while texture rows run down. A sprite takes one of three paths: a solid placeholder, a radial
 * fan, or a plain or nine-sliced picture that a horizontal or vertical fill then cuts. Text gives
 * one quad per glyph, or four thin strips for a missing one. Quads are appended to the caller's
 * vector, and those already in it are left alone.
 */
#include "engine/ui/ui_geometry.h"

#include <algorithm>
#include <cmath>

namespace hl {
namespace {

UiLocalQuad AxisQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax) {
  // uvMin is the texture point at the quad's top-left, uvMax at its bottom-right.
  UiLocalQuad q;
  // Corners run bottom-left, bottom-right, top-right, top-left. ClipAxisQuad relies on this order,
  // taking p[0] and p[2] as the extremes.
  q.p[0] = {min.x, min.y};
  q.p[1] = {max.x, min.y};
  q.p[2] = {max.x, max.y};
  q.p[3] = {min.x, max.y};
  // The bottom corners take uvMax.y because texture rows grow downwards; without the swap pictures
  // would stand on their heads.
  q.uv[0] = {uvMin.x, uvMax.y};
  q.uv[1] = {uvMax.x, uvMax.y};
  q.uv[2] = {uvMax.x, uvMin.y};
  q.uv[3] = {uvMin.x, uvMin.y};
  return q;
}

// Cuts an axis-aligned quad to [lo, hi]; false when nothing is left.
bool ClipAxisQuad(UiLocalQuad& q, Vec2 lo, Vec2 hi) {
  const Vec2 min = q.p[0], max = q.p[2];
  const Vec2 cutMin = glm::max(min, lo), cutMax = glm::min(max, hi);
  // The quad is left untouched on this path, and a zero-width or zero-height remainder counts as
  // nothing.
  if (cutMax.x <= cutMin.x || cutMax.y <= cutMin.y) return false;
  const Vec2 span = max - min;
  // Blends the corner texture points by position, so the cut reveals part of the picture instead
  // of squeezing it. With u from 0.2 to 0.6 over x 0 to 100, a cut at x 50 lands on u 0.4.
  auto uvAt = [&](Vec2 p) {
    const Vec2 t{span.x > 0.f ? (p.x - min.x) / span.x : 0.f, span.y > 0.f ? (p.y - min.y) / span.y : 0.f};
    const Vec2 bottom = q.uv[0] + (q.uv[1] - q.uv[0]) * t.x;
    const Vec2 top = q.uv[3] + (q.uv[2] - q.uv[3]) * t.x;
    return bottom + (top - bottom) * t.y;
  };
  // uvAt reads q by reference, so the result is built in a copy and stored only after all four
  // corners are done. The copy also carries over the solid flag.
  UiLocalQuad cut = q;
  cut.p[0] = {cutMin.x, cutMin.y};
  cut.p[1] = {cutMax.x, cutMin.y};
  cut.p[2] = {cutMax.x, cutMax.y};
  cut.p[3] = {cutMin.x, cutMax.y};
  for (int i = 0; i < 4; ++i) cut.uv[i] = uvAt(cut.p[i]);
  q = cut;
  return true;
}

// A point on the edge of the square [-1, 1]^2 at `degrees` clockwise from straight up.
Vec2 SquareEdge(float degrees) {
  const float r = glm::radians(degrees);
  const Vec2 v{std::sin(r), std::cos(r)};
  // Dividing by the larger component pushes the unit vector out to the square: 45 degrees gives
  // (1, 1), 30 degrees about (0.58, 1). Sine and cosine are never both zero, so the divisor is
  // positive.
  return v / std::max(std::abs(v.x), std::abs(v.y));
}

// Builds a fan of up to four quads around the centre, one per quarter turn. The amount must
// already lie in [0, 1].
void AppendRadial(const UiSpriteShape& shape, Vec2 min, Vec2 max, Vec2 uvTopLeft, Vec2 uvBottomRight,
                  std::vector<UiLocalQuad>& out) {
  const float sweep = shape.amount * 360.f;
  // The double remainder brings negative origins into 0 to 3 as well: -1 becomes 3, a start at 270
  // degrees.
  const float start = static_cast<float>(((shape.origin % 4) + 4) % 4) * 90.f;
  const float turn = shape.clockwise ? 1.f : -1.f;
  const Vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
  auto place = [&](Vec2 unit) { return centre + unit * half; };
  auto uvOf = [&](Vec2 unit) {
    const Vec2 t{(unit.x + 1.f) * 0.5f, (1.f - unit.y) * 0.5f};
    return uvTopLeft + (uvBottomRight - uvTopLeft) * t;
  };
  for (int quarter = 0; quarter < 4; ++quarter) {
    // An amount of 0.4 sweeps 144 degrees: the first quarter covers 90, the second 54, and the
    // third comes out at 0 and ends the loop.
    const float covered = std::clamp(sweep - 90.f * static_cast<float>(quarter), 0.f, 90.f);
    if (covered <= 0.f) break;
    const float from = start + turn * 90.f * static_cast<float>(quarter);
    // Each quarter starts on the middle of a side, so 45 degrees further is a corner of the
    // square. Past it the corner needs its own point, or a straight edge would slice it off; up to
    // it the last two points coincide and the quad becomes a triangle. A clockwise sweep lists its
    // points clockwise, the opposite winding to AxisQuad.
    const Vec2 points[4] = {
        Vec2{0.f}, SquareEdge(from), covered > 45.f ? SquareEdge(from + turn * 45.f) : SquareEdge(from + turn * covered),
        SquareEdge(from + turn * covered)};
    UiLocalQuad q;
    for (int i = 0; i < 4; ++i) {
      q.p[i] = place(points[i]);
      q.uv[i] = uvOf(points[i]);
    }
    out.push_back(q);
  }
}

}  // namespace

void AppendSpriteQuads(const SpriteAtlas& atlas, const AtlasSprite* sprite, const UiSpriteShape& shape, Vec2 min,
                       Vec2 max, std::vector<UiLocalQuad>& out) {
  const float amount = std::clamp(shape.amount, 0.f, 1.f);
  // The amount matters only with a fill; without one, an amount of 0 still draws the whole
  // picture.
  if (shape.fill != UiFill::None && amount <= 0.f) return;
  if (!sprite || atlas.width <= 0 || atlas.height <= 0) {
    UiLocalQuad q = AxisQuad(min, max, Vec2{0.f}, Vec2{0.f});
    // The placeholder covers the whole rectangle, even when a fill would show only part of it.
    q.solid = true;
    out.push_back(q);
    return;
  }
  const Vec2 texel{1.f / static_cast<float>(atlas.width), 1.f / static_cast<float>(atlas.height)};
  const Vec2 uvTopLeft = Vec2{static_cast<float>(sprite->x), static_cast<float>(sprite->y)} * texel;
  const Vec2 uvBottomRight =
      Vec2{static_cast<float>(sprite->x + sprite->width), static_cast<float>(sprite->y + sprite->height)} * texel;

  // This path returns before the slicing below, so a sliced sprite with a radial fill is stretched
  // as a plain picture.
  if (shape.fill == UiFill::Radial) {
    UiSpriteShape radial = shape;
    radial.amount = amount;
    AppendRadial(radial, min, max, uvTopLeft, uvBottomRight, out);
    return;
  }

  // Marks where this sprite's quads begin, so the fill below cannot cut quads appended earlier.
  const std::size_t first = out.size();
  if (shape.sliced && sprite->sliced()) {
    const Vec2 size = max - min;
    float left = static_cast<float>(sprite->borderLeft), right = static_cast<float>(sprite->borderRight);
    float bottom = static_cast<float>(sprite->borderBottom), top = static_cast<float>(sprite->borderTop);
    // Borders wider than the element shrink together.
    if (left + right > size.x && left + right > 0.f) {
      // Borders of 20 and 20 in a width of 30 give k = 0.75, so each becomes 15 wide. The texture
      // columns in us keep the full borders, which squeezes the corners rather than cropping them.
      const float k = std::max(size.x, 0.f) / (left + right);
      left *= k;
      right *= k;
    }
    if (bottom + top > size.y && bottom + top > 0.f) {
      const float k = std::max(size.y, 0.f) / (bottom + top);
      bottom *= k;
      top *= k;
    }
    const float xs[4] = {min.x, min.x + left, max.x - right, max.x};
    const float ys[4] = {min.y, min.y + bottom, max.y - top, max.y};
    const float us[4] = {static_cast<float>(sprite->x), static_cast<float>(sprite->x + sprite->borderLeft),
                         static_cast<float>(sprite->x + sprite->width - sprite->borderRight),
                         static_cast<float>(sprite->x + sprite->width)};
    // Texture rows from the top: the element's bottom edge is the picture's last row.
    const float vs[4] = {static_cast<float>(sprite->y + sprite->height),
                         static_cast<float>(sprite->y + sprite->height - sprite->borderBottom),
                         static_cast<float>(sprite->y + sprite->borderTop), static_cast<float>(sprite->y)};
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        // A missing border, or a middle squeezed out by the shrinking above, leaves an empty
        // column or row that needs no quad.
        if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row]) continue;
        // Row 0 is the bottom row, while AxisQuad wants the texture's top-left first, hence vs[row
        // + 1] before vs[row].
        out.push_back(AxisQuad({xs[column], ys[row]}, {xs[column + 1], ys[row + 1]},
                               Vec2{us[column], vs[row + 1]} * texel, Vec2{us[column + 1], vs[row]} * texel));
      }
    }
  } else {
    out.push_back(AxisQuad(min, max, uvTopLeft, uvBottomRight));
  }

  // The cut comes after slicing and is measured over the whole rectangle, so borders keep their
  // size as the fill moves. At width 200 and amount 0.25, origin 1 keeps the right 50 units and
  // any other origin the left 50.
  if (shape.fill == UiFill::Horizontal || shape.fill == UiFill::Vertical) {
    Vec2 lo = min, hi = max;
    const bool fromEnd = shape.origin == 1;
    if (shape.fill == UiFill::Horizontal) {
      const float w = (max.x - min.x) * amount;
      if (fromEnd) lo.x = max.x - w; else hi.x = min.x + w;
    } else {
      const float h = (max.y - min.y) * amount;
      if (fromEnd) lo.y = max.y - h; else hi.y = min.y + h;
    }
    // Packs the surviving quads in place. kept never passes i, so no quad is overwritten before it
    // has been read.
    std::size_t kept = first;
    for (std::size_t i = first; i < out.size(); ++i) {
      UiLocalQuad q = out[i];
      if (ClipAxisQuad(q, lo, hi)) out[kept++] = q;
    }
    out.resize(kept);
  }
}

void AppendTextQuads(const GlyphAtlas& atlas, const TextLayout& layout, float fontSize, Vec2 min, Vec2 max,
                     std::vector<UiLocalQuad>& out) {
  // Glyph positions are offsets from the box's top-left corner. The right and bottom edges are not
  // consulted, so nothing is clipped here.
  const Vec2 origin{min.x, max.y};
  const Vec2 texel{atlas.width > 0 ? 1.f / static_cast<float>(atlas.width) : 0.f,
                   atlas.height > 0 ? 1.f / static_cast<float>(atlas.height) : 0.f};
  for (const PlacedGlyph& placed : layout.glyphs) {
    const Vec2 lo = origin + placed.min, hi = origin + placed.max;
    if (placed.missing) {
      // The outline is 6% of the font size but at least 1 unit: 1.44 at size 24, and 1 at size 10.
      const float t = std::max(1.f, fontSize * 0.06f);
      // The side strips stop short of the top and bottom ones, so a translucent colour is not laid
      // twice at the corners.
      const Vec2 edges[4][2] = {{lo, {hi.x, lo.y + t}},
                                {{lo.x, hi.y - t}, hi},
                                {{lo.x, lo.y + t}, {lo.x + t, hi.y - t}},
                                {{hi.x - t, lo.y + t}, {hi.x, hi.y - t}}};
      for (const auto& edge : edges) {
        UiLocalQuad q = AxisQuad(edge[0], edge[1], Vec2{0.f}, Vec2{0.f});
        q.solid = true;
        out.push_back(q);
      }
      continue;
    }
    // A glyph not marked missing must have its pointer set, and the layout must come from this
    // same atlas, since its pixel position is scaled by this atlas's size.
    const AtlasGlyph& g = *placed.glyph;
    out.push_back(AxisQuad(lo, hi, Vec2{static_cast<float>(g.x), static_cast<float>(g.y)} * texel,
                           Vec2{static_cast<float>(g.x + g.width), static_cast<float>(g.y + g.height)} * texel));
  }
}

}  // namespace hl
